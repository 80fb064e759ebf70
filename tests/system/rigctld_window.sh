#!/bin/bash
# The network port of the real program under Xvfb, with the protocol's own client: what it reads
# and sets matches the screen and the serial line; faulty clients cost nothing; a polling client
# is answered.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat rigctl python3
start_display

# A port nobody listens on.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Without the option nothing listens; with another address the warning is printed.
# No display for this run: its start-up error would also open a message box.
(cd "$run" && exec env -u DISPLAY timeout 5 "$bin" --rigctld 0.0.0.0:bad >"$run/out" 2>&1)
[ $? -eq 1 ] || fail "a malformed address did not end the program with status 1"
grep -q 'Invalid rigctld address "0.0.0.0:bad"' "$run/out" || fail "no message for a bad address"

start_program "" --rigctld "$port"
rig() { timeout 10 rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>&1; }
# Rests the pointer where no compared part of the screen is.
park() { xdotool mousemove --sync "$(root_x 630)" "$(root_y 470)" || fail "mousemove"; }
# shot NAME: the screen; crop NAME X Y W H OUT: a part of it in screen pixels.
shot() { import -window root "$work/$1.png" || fail "no screenshot"; }
crop() {
  convert "$work/$1.png" -crop "$(($4 * scale))x$(($5 * scale))+$(root_x "$2")+$(root_y "$3")" \
    +repage "$work/$6.png" || fail "crop"
}
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
pixel() {
  convert "$work/$1.png" -format "%[hex:p{$(root_x "$2"),$(root_y "$3")}]" info: | cut -c1-6
}
[ -s "$run/out" ] && grep -q Warning "$run/out" && fail "warning printed for the loopback address"

wait_until 10 prefix_is "H1A0B0D4F00113000" || fail "start-up sent $(cat "$bytes")"
sleep 0.5

# f: the frequency MERIDAN shows (1130.00 KHz at the first start).
got=$(rig f)
[ "$got" = 1130000 ] || fail "f printed '$got', expected 1130000"

have_magick=0
command -v import >/dev/null && command -v convert >/dev/null && command -v compare >/dev/null &&
  have_magick=1

# F 7100000: sent as F00710000, Freq field and dial as for a typed 7100 (compared below, from
# the same 9000 kHz start). The dial cursor goes to the pointer's column, as for a typed
# frequency: the pointer waits where the Set Freq button would be pressed.
xdotool mousemove --sync "$(root_x 321)" "$(root_y 337)" || fail "mousemove"
mark
rig F 9000000 >/dev/null
wait_until 10 sent_since_mark F00900000 || fail "F 9000000 sent $(new_bytes)"
mark
got=$(rig F 7100000)
[ -z "$got" ] || fail "F 7100000 printed '$got'"
wait_until 10 sent_since_mark F00710000 || fail "F 7100000 sent $(new_bytes)"
[ "$(rig f)" = 7100000 ] || fail "f after F 7100000 printed '$(rig f)'"
park
sleep 0.5
if [ $have_magick = 1 ]; then
  shot by_port
  crop by_port 192 288 144 16 freq_by_port
  crop by_port 0 30 640 246 dial_by_port
fi

# M USB 0: D2 and the USB button highlighted; m reads USB back.
mark
got=$(rig M USB 0)
[ -z "$got" ] || fail "M USB 0 printed '$got'"
wait_until 10 sent_since_mark D2 || fail "M USB 0 sent $(new_bytes)"
got=$(rig m | head -1)
[ "$got" = USB ] || fail "m printed '$got', expected USB"

# F 50000: refused with the typed path's message, nothing sent.
mark
got=$(rig F 50000)
echo "$got" | grep -q "Invalid parameter" || fail "F 50000 was not refused: '$got'"
sleep 1
[ -z "$(new_bytes)" ] || fail "F 50000 sent $(new_bytes)"
[ "$(rig f)" = 7100000 ] || fail "the refused frequency changed f to $(rig f)"
if [ $have_magick = 1 ]; then
  shot refused
  [ "$(pixel refused 30 340)" = FFFFFF ] || fail "USB is not highlighted"
  [ "$(pixel refused 30 300)" = AA0000 ] || fail "RTTY is highlighted"
  crop refused 24 464 184 16 message_by_port
  convert "$work/message_by_port.png" -format %c histogram:info: | grep -qi FF5555 ||
    fail "no light red \"Frequency Out of Range.\" on the message line"
fi

# The same tuning typed at Set Freq leaves the same Freq field and dial.
mark
rig F 9000000 >/dev/null
wait_until 10 sent_since_mark F00900000 || fail "F 9000000 sent $(new_bytes)"
sleep 0.3
mark
xdotool mousemove --sync "$(root_x 321)" "$(root_y 337)" click 1 || fail "click Set Freq"
xdotool type --delay 30 7100 || fail "type"
xdotool key Return || fail "key"
wait_until 10 sent_since_mark F00710000 || fail "typed 7100 sent $(new_bytes)"
park
sleep 0.5
if [ $have_magick = 1 ]; then
  shot typed
  crop typed 192 288 144 16 freq_typed
  crop typed 0 30 640 246 dial_typed
  same freq_by_port freq_typed || fail "Freq field differs from a typed 7100"
  same dial_by_port dial_typed || fail "dial differs from a typed 7100"
  # The cursor strip is repainted every few moves, so only the cursor itself is compared.
  [ "$(pixel by_port 321 18)" = FFFF55 ] || fail "no dial cursor at the pointer's column"
  [ "$(pixel typed 321 18)" = FFFF55 ] || fail "no dial cursor after a typed 7100"
else
  echo "screen not compared: ImageMagick is not installed"
fi

# Robustness against the running program: a ninth client is refused, garbage and an
# overlong line close only their own connection, a client gone mid-line costs nothing.
python3 - "$port" <<'PYTHON' || fail "robustness checks"
import socket, sys, time
port = int(sys.argv[1])
def connect():
    s = socket.create_connection(("127.0.0.1", port), timeout=5)
    return s
def ask(s, line):
    s.sendall(line)
    data = b""
    while not data.endswith(b"\n"):
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    return data
def closed(s):
    try:
        return s.recv(4096) == b""
    except ConnectionResetError:
        return True
eight = [connect() for _ in range(8)]
for s in eight:
    assert ask(s, b"f\n") == b"7100000\n"
ninth = connect()
assert closed(ninth), "ninth client was served"
for s in eight:
    s.close()
time.sleep(0.3)
keeper = connect()
assert ask(keeper, b"f\n") == b"7100000\n"
for fault in (b"\x00\x01\x02\xff" * 8, b"f" * 2000, b"F 7100\x1b\n"):
    s = connect()
    s.sendall(fault)
    assert closed(s), fault
    assert ask(keeper, b"f\n") == b"7100000\n"
s = connect()
s.sendall(b"F 1000")
s.close()
time.sleep(0.3)
reply = ask(keeper, b"+f\n")
while b"RPRT" not in reply:
    reply += keeper.recv(4096)
assert reply == b"get_freq:\nFrequency: 7100000\nRPRT 0\n", reply
PYTHON
sleep 0.5
[ "$(rig f)" = 7100000 ] || fail "a faulty client changed the frequency"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

# A client asking f ten times a second for 12 s gets its answers (what that costs the program
# is measured by bench/idle.sh).
python3 - "$port" >"$work/poller.log" 2>&1 <<'PYTHON' &
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
replies = 0
end = time.monotonic() + 12
while time.monotonic() < end:
    s.sendall(b"f\n")
    if s.recv(100) == b"7100000\n":
        replies += 1
    time.sleep(0.1)
print(replies)
PYTHON
poller=$!
children+=("$poller")
wait "$poller"
replies=$(cat "$work/poller.log")
[ "$replies" -ge 80 ] 2>/dev/null || fail "the polling client got $replies replies"

# EXIT still works with the port open.
xdotool mousemove --sync "$(root_x 568)" "$(root_y 420)" click 1 || fail "click EXIT"
wait_until 15 eval '! kill -0 "$pid" 2>/dev/null' || fail "program still running after EXIT"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "rigctld_window: all checks passed"
