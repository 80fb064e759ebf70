#!/bin/bash
# Leaving with a rig that does not answer, in a real window under Xvfb: a serial rig (a pty
# nobody answers on) driven through the rig library's TS-480 model with a timeout of 3 s and
# two retries, so each call to it waits about 9 s. EXIT and SIGTERM each save the state at
# once, and the process ends within a second or so instead of waiting out the rig's calls.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat
start_display

# The rig's line: its far end is held open by socat and read by nobody.
socat "pty,raw,echo=0,link=$work/rig" "pty,raw,echo=0,link=$work/rig-far" 2>/dev/null &
children+=($!)
wait_until 10 test -L "$work/rig" -a -L "$work/rig-far" || fail "socat made no pty pair for the rig"

stopped() { ! kill -0 "$pid" 2>/dev/null; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# leave N HOW: starts the program, chooses USB, leaves by HOW (exit or term) and checks that
# the program ended well before the rig's own timeout, with status 0 and USB saved.
leave() {
  rm -f "$run/MERIDAN.INI" "$run/MERIDAN.RIG"
  start_program "$1" --rig 2028 --rig-file "$work/rig" --rig-speed 9600 \
    --rig-conf timeout=3000 --rig-conf retry=2
  sleep 1 # the rig's thread is now waiting for the rig's answer
  xdotool mousemove --sync "$(root_x 73)" "$(root_y 340)" click 1 || fail "click USB"
  sleep 0.5
  local started
  started=$(now_ms)
  if [ "$2" = exit ]; then
    xdotool mousemove --sync "$(root_x 568)" "$(root_y 420)" click 1 || fail "click EXIT"
  else
    kill -TERM "$pid"
  fi
  wait_until 20 stopped || fail "$2: the program is still running 20 s later"
  local took=$(($(now_ms) - started))
  wait "$pid"
  local status=$?
  echo "$2 with a rig that does not answer: the process ended after $took ms"
  [ "$status" -eq 0 ] || fail "$2: exit status $status"
  # A call to the rig waits 9 s; the program gives it one second.
  [ "$took" -lt 4000 ] || fail "$2: the program waited $took ms for the rig"
  [ "$(sed -n 8p "$run/MERIDAN.INI" | tr -d '\r')" = D2 ] ||
    fail "$2: MERIDAN.INI not saved: $(tr '\r\n' '  ' <"$run/MERIDAN.INI")"
}

leave 1 exit
leave 2 term
echo "rig_silent_exit: all checks passed"
