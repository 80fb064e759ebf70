#!/bin/bash
# A fast drag in the real window under Xvfb: xdotool moves the pointer along the band bar of
# range 1 in 100 steps with no pause and lets the button go, so the last move and the release
# come in one batch of events. Every one of 20 drags must end on the release column's
# frequency: on the serial line (a pty) and on a network rig (rigctld's dummy rig).
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat rigctl rigctld python3
start_display

# Range 1: 100 kHz at x 10, 10 kHz per pixel. The drags run between these columns, one way
# and then back.
low=20
high=600
column_command() { printf 'F%08d' $(((100 + ($1 - 10) * 10) * 100)); }
# drag FROM TO: the button down at FROM (its command seen, SEEN_DOWN), then one xdotool run of
# 100 moves to TO and the release, with no pause between them.
drag() {
  local from=$1 to=$2 step moves=()
  # A synchronous move to where the pointer already is would wait for a motion that never
  # comes: it goes one row below first.
  xdotool mousemove --sync "$(root_x "$from")" "$(root_y 101)" \
    mousemove --sync "$(root_x "$from")" "$(root_y 100)" mousedown 1 || fail "mousedown"
  wait_until 10 seen_down "$from" || fail "the press at x $from was not taken"
  for ((step = 1; step <= 100; step++)); do
    moves+=(mousemove "$(root_x $((from + (to - from) * step / 100)))" "$(root_y 100)")
  done
  xdotool "${moves[@]}" mouseup 1 || fail "drag"
}
# pause_between_drags: the press of the next drag must not meet the end of this one.
pause_between_drags() { sleep 0.3; }

# ---- The serial line.
last_command() { new_bytes | grep -o 'F[0-9]\{8\}' | tail -1; }
seen_down() { [ "$(last_command)" = "$(column_command "$1")" ]; }
start_program 1
wait_until 10 prefix_is "H1A0B0D4F00113000G0I0D5F00113000G0A0H1A0B0D5F00113000G0I0D4B0" ||
  fail "start-up and first pass sent $(cat "$bytes")"
short=0
for ((n = 1; n <= 20; n++)); do
  if ((n % 2)); then from=$low to=$high; else from=$high to=$low; fi
  mark
  drag "$from" "$to"
  want=$(column_command "$to")
  if ! wait_until 3 eval '[ "$(last_command)" = "$want" ]'; then
    echo "serial drag $n ended on $(last_command), not $want"
    short=$((short + 1))
  fi
  pause_between_drags
done
serial_short=$short
echo "serial line: $((20 - short)) of 20 drags ended on the release column"
exit_with_button

# ---- A network rig.
start_dummy_rigctld
hz_of() { echo $(((100 + ($1 - 10) * 10) * 1000)); }
seen_down() { [ "$(rig f)" = "$(hz_of "$1")" ]; }
start_program 2 --rig 2 --rig-file "127.0.0.1:$port"
# The rig starts where the serial run ended, as MERIDAN.INI holds it.
saved=$(tr -d '\r' <"$run/MERIDAN.INI" | grep -x 'F[0-9]\{8\}')
wait_until 10 eval '[ "$(rig f)" = $((10#${saved#F} * 10)) ]' || fail "the rig is on $(rig f), not $saved"
short=0
for ((n = 1; n <= 20; n++)); do
  if ((n % 2)); then from=$low to=$high; else from=$high to=$low; fi
  drag "$from" "$to"
  want=$(hz_of "$to")
  if ! wait_until 3 eval '[ "$(rig f)" = "$want" ]'; then
    echo "rig drag $n ended on $(rig f) Hz, not $want"
    short=$((short + 1))
  fi
  pause_between_drags
done
echo "rig: $((20 - short)) of 20 drags ended on the release column"
exit_with_button
[ -s "$bytes" ] && fail "with a rig, the serial line got $(head -c 100 "$bytes")"
[ "$serial_short" = 0 ] && [ "$short" = 0 ] || fail "drags ended short of the release column"
echo "drag_window: all checks passed"
