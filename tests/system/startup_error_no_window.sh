#!/bin/bash
# A start-up error of the real program with a display there, started from a script with its
# standard output redirected: the words on standard output, status 1, no window and no box,
# and the program gone at once instead of waiting for someone to dismiss anything. The same
# with a terminal.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool xwininfo script
start_display

windows() { xwininfo -root -tree | grep -c '"MERIDAN"'; }
# ends_alone WORDS: runs the program in $run, which must end by itself with status 1.
ends_alone() {
  local start status
  start=$(date +%s%N)
  (cd "$run" && exec timeout 20 "$bin" >"$run/out" 2>"$run/err" </dev/null)
  status=$?
  echo "ended after $((($(date +%s%N) - start) / 1000000)) ms with status $status"
  [ "$status" -eq 1 ] || fail "exit status $status (124: it waited)"
  [ "$(cat "$run/out")" = "$1" ] || fail "printed: $(cat "$run/out")"
  [ "$(windows)" = 0 ] || fail "a window or box appeared"
}

# An invalid port name.
printf 'port=COM9\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n' >"$run/MERIDAN.INI"
ends_alone 'COM9 is an invalid port name.
Please check your MERIDAN.INI file.'
# The port missing: ./COM1 leads nowhere.
printf 'port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n' >"$run/MERIDAN.INI"
ln -s "$work/no-such-adapter" "$run/COM1"
ends_alone "Serial port COM1 (./COM1) does not exist: No such file or directory.
Connect the receiver's serial adapter, or link COM1 in this directory to its device (ln -s /dev/ttyUSB0 COM1)."
[ -e "$run/MERIDAN.RIG" ] && fail "MERIDAN.RIG was made"

# Standard output a terminal: the same words there, status 1.
printf 'port=COM9\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n' >"$run/MERIDAN.INI"
(cd "$run" && exec timeout 20 script -qec "$bin" /dev/null >"$run/out2" 2>&1 </dev/null)
status=$?
[ "$status" -eq 1 ] || fail "exit status $status with a terminal"
[ "$(tr -d '\r' <"$run/out2")" = 'COM9 is an invalid port name.
Please check your MERIDAN.INI file.' ] || fail "printed on the terminal: $(cat "$run/out2")"
[ "$(windows)" = 0 ] || fail "a window or box appeared with a terminal"
# A menu start goes to $XDG_DATA_HOME/meridan (made, with its parents), whatever the current
# directory; a relative XDG_DATA_HOME does not count, and ~/.local/share is used.
(cd / && exec env -u DISPLAY XDG_DATA_HOME="$work/xdg" HOME="$work/home" timeout 20 "$bin" --desktop \
  >"$run/out3" 2>&1 </dev/null)
[ -f "$work/xdg/meridan/MERIDAN.INI" ] || fail "no MERIDAN.INI in \$XDG_DATA_HOME/meridan"
(cd "$work" && exec env -u DISPLAY XDG_DATA_HOME=xdg2 HOME="$work/home" timeout 20 "$bin" --desktop \
  >"$run/out4" 2>&1 </dev/null)
[ -f "$work/home/.local/share/meridan/MERIDAN.INI" ] || fail "no MERIDAN.INI in ~/.local/share/meridan"
[ -e "$work/xdg2" ] && fail "a relative XDG_DATA_HOME was used"
echo "startup_error_no_window: all checks passed"
