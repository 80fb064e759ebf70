#!/bin/bash
# The real program under Xvfb with a prompt open: the rigctld port still answers Hamlib's own
# client and carries out its sets, the prompt then finishes as before; keys typed with no
# prompt open are not kept for the next one; Escape leaves a prompt with nothing done.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat rigctl python3
start_display
port=$(free_port)
start_program "" --rigctld "$port"
rig() { timeout 30 rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>&1; }
click() {
  xdotool mousemove --sync "$(root_x "$1")" "$(root_y "$2")" click 1 || fail "click at ($1, $2)"
}
wait_until 10 prefix_is "H1A0B0D4F00113000" || fail "start-up sent $(cat "$bytes")"
sleep 0.5

# A stray line typed into the window with no prompt open.
xdotool type --delay 20 9410 || fail "type"
xdotool key Return || fail "key"
sleep 1

# Set Freq opens its prompt; the port answers meanwhile.
mark
click 321 337
sleep 0.3
start=$(date +%s%N)
got=$(rig f)
took=$((($(date +%s%N) - start) / 1000000))
[ "$got" = 1130000 ] || fail "f during the prompt printed '$got'"
echo "rigctl -m 2 f with the Set Freq prompt open: answered in $took ms (process start included)"
# Hamlib's own client gives up after its timeout; well before that means it was never held.
[ "$took" -lt 5000 ] || fail "f took $took ms with the prompt open"
python3 - "$port" <<'PYTHON' || fail "socket query during the prompt"
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
start = time.monotonic()
s.sendall(b"fmv\n")
data = b""
while data.count(b"\n") < 4:
    data += s.recv(4096)
print("fmv with the prompt open: answered in %.1f ms" % (1000 * (time.monotonic() - start)))
assert data == b"1130000\nAM\n0\nVFOA\n", data
PYTHON
# Sets during the prompt are carried out at once and answered.
got=$(rig F 9000000 M USB 0)
[ -z "$got" ] || fail "F 9000000 M USB 0 during the prompt printed '$got'"
wait_until 10 sent_since_mark F00900000D2 || fail "sets during the prompt sent $(new_bytes)"
got=$(rig F 50000)
echo "$got" | grep -q "Invalid parameter" || fail "F 50000 during the prompt was not refused: '$got'"
# The prompt finishes as before: what is typed now is its answer, not the stray 9410.
mark
xdotool type --delay 30 7100 || fail "type"
xdotool key Return || fail "key"
wait_until 10 sent_since_mark F00710000 || fail "Set Freq 7100 sent $(new_bytes)"
sleep 0.3
[ "$(rig f)" = 7100000 ] || fail "f after the prompt printed '$(rig f)'"
new_bytes | grep -q F00941000 && fail "the stray 9410 was tuned"

# Escape: nothing sent, and the loop goes on.
mark
click 321 337
sleep 0.3
xdotool type --delay 30 5000 || fail "type"
xdotool key Escape || fail "key"
sleep 0.5
click 73 360
wait_until 10 sent_since_mark D3 || fail "LSB after Escape sent $(new_bytes)"
[ "$(new_bytes)" = D3 ] || fail "Escape at Set Freq sent $(new_bytes)"
[ "$(rig f)" = 7100000 ] || fail "Escape changed the frequency to $(rig f)"

exit_with_button
echo "prompt_window: all checks passed"
