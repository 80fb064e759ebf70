#!/bin/bash
# The real program's rigctld port under attack, under Xvfb: a flood of refused commands from
# seven clients while a click must still arrive; a web request (curl POST) that must change
# nothing on the serial line; a client that half-closes and still gets its replies.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat python3 curl
start_display
port=$(free_port)
start_program "" --rigctld "$port"
wait_until 10 prefix_is "H1A0B0D4F00113000" || fail "start-up sent $(cat "$bytes")"
sleep 0.5
ask() {
  python3 - "$port" "$1" <<'PYTHON'
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=20)
s.sendall(sys.argv[2].encode() + b"\n")
print(s.recv(4096).decode(), end="")
PYTHON
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Seven clients (one place stays free) each write 64 KB bursts of refused "F 1" lines for 6 s,
# reading what comes.
python3 - "$port" >"$work/flood.log" 2>&1 <<'PYTHON' &
import socket, sys, time, select
port = int(sys.argv[1])
socks = [socket.create_connection(("127.0.0.1", port)) for _ in range(7)]
for s in socks:
    s.setblocking(False)
burst = b"F 1\n" * 16384
sent = 0
end = time.monotonic() + 6
while time.monotonic() < end:
    _, writable, _ = select.select(socks, socks, [], 0.05)
    for s in socks:
        try:
            while s.recv(65536):
                pass
        except BlockingIOError:
            pass
    for s in writable:
        try:
            sent += s.send(burst)
        except BlockingIOError:
            pass
print(sent)
PYTHON
flood=$!
children+=("$flood")
sleep 2
mark
xdotool mousemove --sync "$(root_x 73)" "$(root_y 340)" || fail "mousemove"
start=$(now_ms)
xdotool click 1 || fail "click"
wait_until 30 sent_since_mark D2 || fail "the click on USB sent nothing during the flood"
took=$(($(now_ms) - start))
echo "click on USB during a flood of refused commands from 7 clients: D2 on the line after $took ms"
[ "$took" -lt 5000 ] || fail "the click took $took ms to arrive during the flood"
start=$(now_ms)
got=$(ask f)
echo "a new client's f during the flood: answered in $(($(now_ms) - start)) ms"
[ "$got" = 1130000 ] || fail "f during the flood printed '$got'"
wait "$flood"
echo "flood: $(cat "$work/flood.log") bytes of refused commands written"
start=$(now_ms)
got=$(ask f)
echo "f just after the flood stopped: answered in $(($(now_ms) - start)) ms"
[ "$got" = 1130000 ] || fail "f after the flood printed '$got'"

# A web page's request, as curl makes it: nothing reaches the line, nothing changes.
mark
curl -s -m 5 -X POST -H 'Content-Type: text/plain' --data-binary $'M LSB 0\nF 7000000\n' \
  "http://127.0.0.1:$port/" >"$work/curl.out" 2>&1
echo "curl POST: exit status $?, answered '$(cat "$work/curl.out")'"
sleep 0.5
[ -z "$(new_bytes)" ] || fail "the POST sent $(new_bytes)"
[ "$(ask f)" = 1130000 ] || fail "the POST changed the frequency"

# Half-close: commands, then shutdown(SHUT_WR); the replies still come, then the end.
mark
python3 - "$port" <<'PYTHON' || fail "half-closed client"
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"F 7100000\nf\nm\n")
s.shutdown(socket.SHUT_WR)
data = b""
while True:
    chunk = s.recv(4096)
    if not chunk:
        break
    data += chunk
assert data == b"RPRT 0\n7100000\nUSB\n0\n", data
PYTHON
wait_until 10 sent_since_mark F00710000 || fail "the half-closed client's F sent $(new_bytes)"

kill -0 "$pid" 2>/dev/null || fail "the program ended"
exit_with_button
echo "rigctld_hostile: all checks passed"
