#!/bin/bash
# The scan's step rate against rigctld's dummy rig: the engine driven through the rigctl
# protocol (F to tune, l STRENGTH to read) with a 0 ms settle and with the default 200 ms,
# beside the rig's own reply time measured in the same run.
#
#   bench/scan_rate.sh [ROUNDS]    # rounds of the 41 steps of 7100-7300 kHz (default 5)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build="$src/build-bench"
rounds=${1:-5}
command -v rigctld >/dev/null || { echo "needs rigctld: apt-get install libhamlib-utils"; exit 1; }
if [ ! -x "$build/tests/meridan-scan-drive" ]; then
  cmake -S "$src" -B "$build" -DMERIDAN_BENCH=ON -DCMAKE_BUILD_TYPE=Release -DMERIDAN_SDL=OFF >/dev/null
  cmake --build "$build" --target meridan-scan-drive -j6 >/dev/null
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rigctld -m 1 -T 127.0.0.1 -t "$port" &
rig=$!
trap 'kill $rig 2>/dev/null' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
drive() { "$build/tests/meridan-scan-drive" "127.0.0.1:$port" --segment 7100 7300 5 "$@" | tail -1; }
# steps N seconds S steps_per_second R reply_ms_per_step M step_ms P
report() {
  local settle=$1 line=$2
  set -- $line
  python3 - "$settle" "$6" "$8" "${10}" <<'PY'
import sys
settle, rate, reply, step = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
print(f"settle {settle:.0f} ms: {rate:.1f} steps/s, {step:.2f} ms a step; the rig's replies "
      f"{reply:.2f} ms a step (F + l); step / (settle + reply) = {step / (settle + reply):.3f}")
PY
}
report 0 "$(drive --settle 0 --rounds "$rounds")"
report 200 "$(drive --settle 200 --rounds 1)"
