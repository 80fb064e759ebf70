#!/bin/bash
# The scan's engine against rigctld's dummy rig, whose strength is a flat few dB of noise:
# 200 steps through the rigctl protocol with no settle time, and not one stop.
set -u
drive="$MERIDAN_BIN/tests/meridan-scan-drive"
command -v rigctld >/dev/null || { echo "skipped: rigctld is not installed"; exit 0; }
[ -x "$drive" ] || { echo "skipped: $drive is not built"; exit 0; }
work=$(mktemp -d)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rigctld -m 1 -T 127.0.0.1 -t "$port" 2>"$work/rigctld.log" &
rig=$!
trap 'kill $rig 2>/dev/null; wait $rig 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work"/*; exit 1; }
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
# 7000-7995 kHz at 5 kHz: 200 steps.
"$drive" "127.0.0.1:$port" --segment 7000 7995 5 --settle 0 >"$work/scan.out" 2>&1 ||
  fail "the scan failed"
cat "$work/scan.out"
grep -q '^steps 200 ' "$work/scan.out" || fail "not 200 steps"
! grep -q '^stop ' "$work/scan.out" || fail "stopped on the dummy rig's flat noise"
echo "PASS"
