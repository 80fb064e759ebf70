#!/bin/bash
# What a rigctl client's request costs MERIDAN's process, beside the bare loopback server
# (bench/floor/port_floor.cpp) answering the same client: processor time by the scheduler's
# count (schedstat of every thread), idle and with a client asking f RATE times a second. Builds
# are measured round after round in turn, on one Xvfb display each. Nothing passes or fails.
#   bench/port_cost.sh [SECONDS [ROUNDS [RATE]]]      (default 20 s, 3 rounds, 10 a second)
# MERIDAN is build-release/meridan (made when missing) or MERIDAN=path; BEFORE=path adds a
# second build (e.g. one of the commit before a change) to every round.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
rounds=${2:-3}
rate=${3:-10}
. "$here/scripts/packages.sh"
ensure_packages xvfb socat python3 cmake make g++ libsdl2-dev libpng-dev || exit 1

. "$here/bench/lib/builds.sh"
[ -n "${MERIDAN:-}" ] || release_build meridan
meridan=$(realpath "${MERIDAN:-$here/build-release/meridan}")
before=${BEFORE:+$(realpath "$BEFORE")}
floor_build meridan-port-floor port_floor.cpp
floor=$here/build-release/meridan-port-floor

bin=$meridan
. "$here/tests/system/lib/window_session.sh"

run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }

# client PORT PID SECONDS RATE: asks f RATE times a second for SECONDS; reads PID's processor
# time (schedstat) just after its first reply and just after its last, and prints "REQUESTS NS
# SECONDS" for the requests between.
client() {
  python3 - "$@" <<'PYTHON'
import glob, socket, sys, time
port, pid, seconds, rate = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
def ns():
    total = 0
    for name in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            total += int(open(name).read().split()[0])
        except (OSError, IndexError, ValueError):
            pass
    return total
for _ in range(100):
    try:
        s = socket.create_connection(("127.0.0.1", port))
        break
    except OSError:
        time.sleep(0.05)
else:
    sys.exit("no port")
def ask():
    s.sendall(b"f\n")
    if not s.recv(100).endswith(b"\n"):
        sys.exit("no reply")
ask()
start = ns()
began = time.monotonic()
end = began + seconds
requests = 0
while time.monotonic() < end:
    time.sleep(1.0 / rate)
    ask()
    requests += 1
print(requests, ns() - start, time.monotonic() - began)
PYTHON
}

# measure NAME COMMAND...: the command (its port given as %PORT%) idle for SECONDS, then with
# the client; appends "idle% busy% us_per_request" to $work/NAME.txt.
measure() {
  local name=$1
  shift
  local port args=() a
  port=$(free_port)
  for a in "$@"; do args+=("${a//%PORT%/$port}"); done
  (cd "$run" && exec "${args[@]}" >/dev/null 2>&1) &
  local pid=$!
  children+=("$pid")
  sleep 3
  local i0 i1
  i0=$(run_ns "$pid")
  sleep "$seconds"
  i1=$(run_ns "$pid")
  local requests ns took
  read -r requests ns took < <(client "$port" "$pid" "$seconds" "$rate")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "${requests:-}" ] && [ "$requests" -gt 0 ] || { echo "$name: no replies"; exit 1; }
  awk -v i=$((i1 - i0)) -v n="$ns" -v r="$requests" -v d="$seconds" -v t="$took" 'BEGIN {
    idle = i / d
    printf "%.4f %.4f %.1f\n", 100 * idle / 1e9, 100 * n / t / 1e9, (n - idle * t) / r / 1000
  }' >>"$work/$name.txt"
  echo "  $name round $round: $(tail -1 "$work/$name.txt")"
}

start_display
rm -f "$run/COM1"
socat "pty,raw,echo=0,link=$run/COM1" "pty,raw,echo=0,link=$work/far" 2>/dev/null &
children+=($!)
for _ in $(seq 50); do [ -L "$work/far" ] && break; sleep 0.1; done
cat "$work/far" >/dev/null 2>&1 &
children+=($!)

names=()
[ -n "$before" ] && names+=(before)
names+=(meridan floor floor_poll)
echo "$seconds s idle then $seconds s with f $rate times a second, $rounds rounds"
echo "columns: idle % of a core, with the client % of a core, µs a request (with less idle)"
for round in $(seq "$rounds"); do
  [ -n "$before" ] && measure before "$before" --rigctld %PORT%
  measure meridan "$meridan" --rigctld %PORT%
  measure floor "$floor" %PORT%
  measure floor_poll "$floor" %PORT% poll
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$work/$1.txt" | median; }
echo
echo "median of $rounds rounds, f $rate times a second"
printf "%-34s %10s %12s %12s\n" "" "idle %" "with f %" "µs/request"
label() {
  case $1 in
  before) echo "MERIDAN --rigctld, BEFORE" ;;
  meridan) echo "MERIDAN --rigctld" ;;
  floor) echo "floor: blocking recv + send" ;;
  floor_poll) echo "floor with poll: poll + recv + send" ;;
  esac
}
for name in "${names[@]}"; do
  printf "%-34s %10s %12s %12s\n" "$(label "$name")" "$(column "$name" 1)" "$(column "$name" 2)" \
    "$(column "$name" 3)"
done
