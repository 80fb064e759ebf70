#!/bin/bash
# A start-up error of the real program under Xvfb: with standard output not a terminal (as when
# started from a menu) the words are printed and shown in a desktop message box, and the
# program ends with status 1 once the box is dismissed; with a terminal there is no box.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool xwininfo xlsfonts script
start_display
# SDL's box on X11 draws its text with a core font of this pattern.
xlsfonts -fn '-*-*-medium-r-normal--*-120-*-*-*-*-*-*' >/dev/null 2>&1 ||
  { echo "skipped: no X font for the message box (the package xfonts-base has them)"; exit 0; }

box() { xwininfo -root -tree | awk '/"MERIDAN"/ { print $1; exit }'; }
has_box() { [ -n "$(box)" ]; }
stopped() { ! kill -0 "$pid" 2>/dev/null; }
words='COM9 is an invalid port name.
Please check your MERIDAN.INI file.'
printf 'port=COM9\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n' >"$run/MERIDAN.INI"

(cd "$run" && exec "$bin" >"$run/out" 2>"$run/err") &
pid=$!
children+=("$pid")
wait_until 20 has_box || fail "no message box appeared"
[ "$(cat "$run/out")" = "$words" ] || fail "printed: $(cat "$run/out")"
stopped && fail "the program did not wait for the box to be dismissed"
wid=$(box)
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "message box ${WIDTH}x${HEIGHT}"
# Wider than the least box SDL makes (200 pixels): it holds the longer line of the words.
[ "$WIDTH" -gt 200 ] || fail "box only $WIDTH pixels wide"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) || fail "mousemove"
xdotool key Return || fail "key"
wait_until 10 stopped || fail "still running after the box was dismissed"
wait "$pid"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status after the box"
has_box && fail "the box is still there"

# Standard output a terminal: the words there, no box, status 1 at once.
(cd "$run" && exec timeout 20 script -qec "$bin" /dev/null >"$run/out2" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "exit status $status with a terminal"
[ "$(tr -d '\r' <"$run/out2")" = "$words" ] || fail "printed on the terminal: $(cat "$run/out2")"
has_box && fail "a box appeared although a terminal showed the words"
echo "startup_error_box: all checks passed"
