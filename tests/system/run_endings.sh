#!/bin/bash
# Ways a run ends besides EXIT, in a real window under Xvfb: a hang-up, the X server killed, and
# SIGTERM while the serial line has stopped draining. Each must leave MERIDAN.INI as EXIT
# would: the mode and bandwidth chosen in the run are there.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat
start_display
xvfb=${children[-1]}

click() {
  xdotool mousemove --sync "$(root_x "$1")" "$(root_y "$2")" || fail "mousemove"
  xdotool click 1 || fail "click"
}
stopped() { ! kill -0 "$pid" 2>/dev/null; }
ini_line() { sed -n "$1p" "$run/MERIDAN.INI" | tr -d '\r'; }
startup="H1A0B0D4F00113000G0I0D5F00113000G0A0H1A0B0D5F00113000G0I0D4B0"
# choose_usb: mode USB (D2) and bandwidth NARROW (B2), seen on the line.
choose_usb() {
  wait_until 10 prefix_is "$startup" || fail "start-up sent $(cat "$bytes")"
  mark
  click 73 340
  wait_until 10 sent_since_mark D2 || fail "USB sent $(new_bytes)"
  click 196 400
  wait_until 10 sent_since_mark B2 || fail "NARROW sent $(new_bytes)"
}
# ended_with STATUS: the program ended by itself with that status, the settings saved.
ended_with() {
  wait_until 15 stopped || fail "program still running"
  wait "$pid"
  local status=$?
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
  [ "$(ini_line 8)" = D2 ] && [ "$(ini_line 6)" = B2 ] ||
    fail "MERIDAN.INI not saved: $(tr '\r\n' '  ' <"$run/MERIDAN.INI")"
  rm -f "$run/MERIDAN.INI"
}

# ---- SIGHUP (the terminal closed): saved, exit status 0 as for EXIT.
start_program 1
choose_usb
kill -HUP "$pid"
ended_with 0
echo "SIGHUP: saved"

# ---- The X server killed: saved before the display's loss ends the program (status 1).
start_program 2
choose_usb
kill -KILL "$xvfb"
{ wait "$xvfb"; } 2>/dev/null
ended_with 1
grep -q "display connection is lost" "$run/err2" || fail "no word of the lost display"
echo "X server killed: saved"

# ---- The X server killed when MERIDAN.INI cannot be written (a disk that takes no byte more:
# the file size limit 0, its signal ignored): only what happened is said, that the settings
# are not saved and why, never that they are.
cat >"$work/full-disk.sh" <<'WRAPPER'
#!/bin/bash
# The output goes through pipes, which the limit does not touch, to where it went.
exec 1> >(exec cat) 2> >(exec cat >&2)
trap '' XFSZ
ulimit -f 0
exec "$MERIDAN_BIN/meridan" "$@"
WRAPPER
chmod +x "$work/full-disk.sh"
ini='port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\nA0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n'
printf "$ini" >"$run/MERIDAN.INI"
start_display
xvfb=${children[-1]}
real_bin=$bin
bin="$work/full-disk.sh"
start_program 4
bin=$real_bin
choose_usb
kill -KILL "$xvfb"
{ wait "$xvfb"; } 2>/dev/null
wait_until 15 stopped || fail "program still running after the X server went"
wait "$pid"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status after the X server went, expected 1"
said() { grep -q "could not be written" "$run/err4"; }
wait_until 5 said || fail "no word of the settings not saved"
grep -q "are saved" "$run/err4" && fail "said the settings are saved: $(cat "$run/err4")"
grep -qx "The display connection is lost." "$run/err4" || fail "no word of the lost display"
[ "$(cat "$run/MERIDAN.INI")" = "$(printf "$ini")" ] || fail "MERIDAN.INI changed"
rm -f "$run/MERIDAN.INI"
echo "X server killed, MERIDAN.INI not writable: $(tr '\n' ' ' <"$run/err4")"

# ---- The line's far end suspended: the program stays live and obeys SIGTERM.
if [ "$(id -u)" != 0 ]; then
  echo "skipped the stalled line: filling the line's buffer from outside needs root"
  exit 0
fi
start_display
start_program 3
socat_pid=${children[-3]}
wait_until 10 prefix_is "$startup" || fail "start-up sent $(cat "$bytes")"
kill -STOP "$socat_pid"
# Nobody drains the line now: fill its buffer to the last byte (root may open the held port).
timeout 3 dd if=/dev/zero of="$run/COM1" bs=1 count=1048576 2>/dev/null
started=$(date +%s%N)
click 73 340                                   # USB: its D2 waits 2 s, then gives up
sleep 3                                        # (two presses before one pass count as one)
click 196 400                                  # NARROW: given up at once
sleep 1
terminated=$(date +%s%N)
kill -TERM "$pid"
wait_until 10 stopped || { kill -CONT "$socat_pid"; fail "SIGTERM not obeyed on a stalled line"; }
took=$((($(date +%s%N) - started) / 1000000))
obeyed=$((($(date +%s%N) - terminated) / 1000000))
kill -CONT "$socat_pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
[ "$(ini_line 8)" = D2 ] && [ "$(ini_line 6)" = B2 ] ||
  fail "clicks on a stalled line not kept: $(tr '\r\n' '  ' <"$run/MERIDAN.INI")"
echo "stalled line: both clicks kept (${took} ms from the first click to the end); SIGTERM obeyed in ${obeyed} ms"
echo "PASS"
