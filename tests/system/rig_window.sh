#!/bin/bash
# The real program under Xvfb with a network rig: rigctld's dummy rig as the receiver, read and
# set by a second client. The model list, a bad model, the remembered choice, the screen
# following the rig, EXIT saving it, and the rig gone and back.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat rigctl rigctld python3
start_display

# The model list is the library's, as its own tool prints it.
"$bin" --list-rigs >"$work/ours" || fail "--list-rigs failed"
rigctl -l >"$work/theirs" 2>/dev/null
[ "$(sort "$work/ours" | md5sum)" = "$(sort "$work/theirs" | md5sum)" ] ||
  fail "--list-rigs differs from rigctl -l: $(diff "$work/ours" "$work/theirs" | head -5)"
# Without a display: a start-up error with the output not on a terminal also opens a box.
(cd "$run" && exec env -u DISPLAY timeout 5 "$bin" --rig 999999 >"$run/out" 2>&1)
[ $? -eq 1 ] || fail "an unknown model did not end the program with status 1"
grep -q "Unknown rig model 999999" "$run/out" || fail "no message for an unknown model"
[ -e "$run/MERIDAN.RIG" ] && fail "an unknown model was remembered"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
rigctld_pid=$!
children+=("$rigctld_pid")
rig() { timeout 10 rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>/dev/null; }
wait_until 10 rig f >/dev/null || fail "rigctld does not answer"

ours=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_program "" --rig 2 --rig-file "127.0.0.1:$port" --rigctld "$ours"
grep -qx "rig=2" "$run/MERIDAN.RIG" && grep -qx "rig-file=127.0.0.1:$port" "$run/MERIDAN.RIG" ||
  fail "the choice is not remembered: $(cat "$run/MERIDAN.RIG")"
wait_until 10 eval '[ "$(rig f)" = 1130000 ]' || fail "the rig is on $(rig f), not 1130000"

shot() { import -window root "$work/$1.png" || fail "no screenshot"; }
crop() {
  convert "$work/$1.png" -crop "$(($4 * scale))x$(($5 * scale))+$(root_x "$2")+$(root_y "$3")" \
    +repage "$work/$6.png" || fail "crop"
}
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
park() { xdotool mousemove --sync "$(root_x 630)" "$(root_y 470)" || fail "mousemove"; }
click() { xdotool mousemove --sync "$(root_x "$1")" "$(root_y "$2")" click 1 || fail "click"; }
set_freq() {
  click 321 337
  xdotool type --delay 30 "$1" || fail "type"
  xdotool key Return || fail "key"
}

# A panel press lands on the rig.
click 73 340
wait_until 10 eval '[ "$(rig m | head -1)" = USB ]' || fail "USB did not reach the rig: $(rig m)"

# The Freq field for a typed 9410 kHz, then the same frequency set by the second client.
set_freq 9410
wait_until 10 eval '[ "$(rig f)" = 9410000 ]' || fail "Set Freq did not reach the rig"
park
sleep 0.5
shot typed
crop typed 192 288 144 16 freq_typed
set_freq 7100
wait_until 10 eval '[ "$(rig f)" = 7100000 ]' || fail "Set Freq 7100 did not reach the rig"
park
sleep 0.5
rig F 9410000
start=$(date +%s%N)
followed=0
for _ in $(seq 1 50); do
  shot followed
  crop followed 192 288 144 16 freq_followed
  if same freq_typed freq_followed; then
    followed=1
    break
  fi
done
[ $followed = 1 ] || fail "the Freq field does not show the second client's frequency"
echo "the second client's frequency on the screen within $((($(date +%s%N) - start) / 1000000)) ms"
# MERIDAN's own network port reports what the receiver is on.
[ "$(timeout 10 rigctl -m 2 -r "127.0.0.1:$ours" f 2>/dev/null)" = 9410000 ] ||
  fail "--rigctld does not report the receiver's frequency"
rig M LSB 0
sleep 1
shot lsb
[ "$(convert "$work/lsb.png" -format "%[hex:p{$(root_x 30),$(root_y 360)}]" info: | cut -c1-6)" = FFFFFF ] ||
  fail "LSB is not highlighted after the second client chose it"

# The rig gone: a red line says so; back: it gets the whole state.
kill "$rigctld_pid"
wait "$rigctld_pid" 2>/dev/null
sleep 1.5
shot lost
crop lost 16 448 400 16 message_lost
convert "$work/message_lost.png" -format %c histogram:info: | grep -qi AA0000 ||
  fail "no red line when the rig went away"
rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
rigctld_pid=$!
children+=("$rigctld_pid")
wait_until 15 eval '[ "$(rig f)" = 9410000 ]' || fail "the rig back got $(rig f), not 9410000"
[ "$(rig m | head -1)" = LSB ] || fail "the rig back is in $(rig m | head -1), not LSB"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

# EXIT saves what the receiver is on.
rig F 6070000
sleep 1
click 568 420
wait_until 15 eval '! kill -0 "$pid" 2>/dev/null' || fail "program still running after EXIT"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx F00607000 "$run/MERIDAN.INI" || fail "MERIDAN.INI does not hold F00607000"
grep -qx D3 "$run/MERIDAN.INI" || fail "MERIDAN.INI does not hold D3"
[ -s "$bytes" ] && fail "the serial line got $(head -c 100 "$bytes")"

# Started again with no options: the remembered rig, given the saved state.
rig F 5000000
start_program 2
wait_until 15 eval '[ "$(rig f)" = 6070000 ]' || fail "the remembered rig got $(rig f)"
xdotool mousemove --sync "$(root_x 568)" "$(root_y 420)" click 1 || fail "click EXIT"
wait_until 15 eval '! kill -0 "$pid" 2>/dev/null' || fail "program still running after EXIT"
# --rig none forgets it.
(cd "$run" && exec env -u DISPLAY timeout 10 "$bin" --rig none >/dev/null 2>&1)
[ -e "$run/MERIDAN.RIG" ] && fail "--rig none left MERIDAN.RIG"
echo "rig_window: all checks passed"
