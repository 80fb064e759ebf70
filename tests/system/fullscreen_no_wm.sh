#!/bin/bash
# F11 on an X display without a window manager: the window covers the display and F11 again
# puts it back where it was; in both the picture is whole and a click lands where it points.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat import
start_display
click() {
  xdotool mousemove --sync "$(root_x "$1")" "$(root_y "$2")" || fail "mousemove"
  xdotool click 1 || fail "click"
}
expect_after_click() {
  mark
  click "$1" "$2"
  wait_until 10 sent_since_mark "$3" || fail "$4: click at ($1, $2) sent no $3 (sent: $(new_bytes))"
}
geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
position() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
# expect_picture WHAT: the frame's corners and a few controls, as the screen shows them.
expect_picture() {
  sleep 0.5
  import -window root "$work/shot.png" || fail "no screenshot"
  local at want got
  for at in "1 1 00AAAA" "11 300 AA00AA" "30 300 AA0000" "30 340 0000AA" "530 420 AA0000" "630 10 FFFF55"; do
    set -- $at
    want=$3
    got=$(convert "$work/shot.png" -format "%[hex:p{$(root_x "$1"),$(root_y "$2")}]" info: |
      cut -c1-6)
    [ "$got" = "$want" ] || fail "$WHAT: pixel ($1, $2) is $got, expected $want"
  done
}

start_program 1
wait_until 10 prefix_is "H1A0B0D4" || fail "start-up sent $(cat "$bytes")"
# A window smaller than the display, away from its corner, so both changes show.
xdotool windowsize --sync "$wid" 700 520 || fail "windowsize"
xdotool windowmove --sync "$wid" 40 30 || fail "windowmove"
sleep 0.3
before_size=$(geometry)
before_place=$(position)

xdotool key F11 || fail "key F11"
wait_until 10 geometry_is 1280x1024 || fail "F11 left the window at $(geometry)"
[ "$(position)" = 0,0 ] || fail "full screen window at $(position)"
window_geometry
WHAT="full screen" expect_picture
expect_after_click 73 340 D2 "full screen"   # USB
expect_after_click 73 360 D3 "full screen"   # LSB

xdotool key F11 || fail "key F11"
wait_until 10 geometry_is "$before_size" || fail "F11 again left the window at $(geometry)"
[ "$(position)" = "$before_place" ] || fail "back at $(position), was at $before_place"
window_geometry
WHAT="back in the window" expect_picture
expect_after_click 73 320 D1 "back in the window"   # CW
kill -TERM "$pid"
echo "fullscreen_no_wm: all checks passed"
