#!/bin/bash
# The window at scale 2 shows the replay tool's frame, each screen pixel a 2 x 2 block: after a
# click changed part of it, after an expose redrew it whole, and letterboxed in a larger window
# whose margins are black. The clock's digits (wall time here, the script's time there) and the
# cursor (not part of the replay tool's frame) are left out of the comparison.
set -u
bin="$MERIDAN_BIN/meridan"
replay="$MERIDAN_BIN/meridan-replay"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat import convert compare
start_display

# The parts left out, in screen pixels: the clock and a box around the pointer at (73, 340).
masks=("400,288 479,407" "53,320 93,360")
# masked FILE: the file with the left-out parts painted black, at scale 2.
masked() {
  local draw=() m x0 y0 x1 y1
  for m in "${masks[@]}"; do
    IFS=', ' read -r x0 y0 x1 y1 <<<"$m"
    draw+=(-draw "rectangle $((x0 * 2)),$((y0 * 2)) $((x1 * 2 + 1)),$((y1 * 2 + 1))")
  done
  convert "$1" -fill black "${draw[@]}" "$1" || fail "cannot mask $1"
}
# screen_shot NAME: the window's 1280 x 960 picture of the screen, masked, as $work/NAME.ppm.
screen_shot() {
  import -window root -crop "1280x960+$left+$top" +repage "$work/$1.ppm" 2>/dev/null ||
    fail "no screenshot"
  masked "$work/$1.ppm"
}
expect_frame() {
  local differ
  differ=$(compare -metric AE "$work/frame.ppm" "$work/$1.ppm" null: 2>&1)
  [ "$differ" = 0 ] || fail "$1: $differ pixels differ from the replay tool's frame at scale 2"
}
expect_root_pixel() {
  local got
  got=$(convert "$work/root.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)
  [ "$got" = "$3" ] || fail "$4: pixel ($1, $2) of the X screen is $got, expected $3"
}

start_program 1
wait_until 10 prefix_is "H1A0B0D4F00113000G0I0D5" || fail "start-up sent $(cat "$bytes")"
[ "$scale" = 2 ] || fail "the window opened at scale $scale"
mark
xdotool mousemove --sync "$(root_x 73)" "$(root_y 340)" click 1 || fail "click USB"
wait_until 10 sent_since_mark D2 || fail "the click on USB sent $(new_bytes)"

# The same run in the replay tool, on today's date and time, so only the clock's seconds may
# differ.
mkdir "$work/replay"
cat >"$work/replay/window.replay" <<SCRIPT
date $(date +%F)
clock $(date +%T)
start
pass
click left 73 340
pass
snap frame.png
SCRIPT
(cd "$work/replay" && "$replay" window.replay >/dev/null) || fail "the replay tool failed"
convert "$work/replay/frame.png" -sample 200% "$work/frame.ppm" || fail "cannot scale the frame"
masked "$work/frame.ppm"

sleep 0.5
screen_shot partial
expect_frame partial
xdotool windowunmap --sync "$wid" && xdotool windowmap --sync "$wid" || fail "windowmap"
sleep 0.5
screen_shot exposed
expect_frame exposed

# As large as the X screen, 1280 x 1024: still scale 2, in the middle, black above and below.
xdotool windowmove --sync "$wid" 0 0 && xdotool windowsize --sync "$wid" 1280 1024 ||
  fail "windowsize"
sleep 0.5
window_geometry
[ "$scale" = 2 ] && [ "$top" = 32 ] || fail "the larger window shows scale $scale at $top"
# The pointer back over the same screen pixel.
xdotool mousemove --sync "$(root_x 73)" "$(root_y 340)" || fail "mousemove"
sleep 0.3
screen_shot letterboxed
expect_frame letterboxed
import -window root "$work/root.png" || fail "no screenshot"
for at in "0 0" "640 31" "1279 31" "0 992" "640 992" "1279 1023"; do
  expect_root_pixel $at 000000 "margin"
done
kill -TERM "$pid"
echo "window_scaled_pixels: all checks passed"
