#!/bin/bash
# What the idle window costs, beside a peer from Debian and the floor program in the same run:
# processor use with the clock running, resident memory, and the time from exec to a mapped
# window, each program alone on an Xvfb display of its own. Not part of the test run; nothing
# passes or fails.
#   bench/idle.sh [SECONDS [ROUNDS]]      (default 60 s, 3 rounds; medians are printed)
# MERIDAN is the release build in build-release/ (made when missing, or MERIDAN=path/to/meridan),
# run three ways: on the serial line, with Hamlib's dummy rig (--rig 1), and on the serial line
# with --rigctld and a client asking f ten times a second. The floor is bench/floor/floor.cpp
# (built into build-release/meridan-floor): a 640 x 480 window on the window surface redrawing
# one rectangle a second. The peer is grig with Hamlib's dummy rig (grig -m 1).
# After each round's idle runs MERIDAN and the floor are started by turns STARTS times more
# (default 10), each until its window maps; the start-up rows are the medians of every start.
# MERIDAN_BEFORE=path/to/meridan takes another build into those starts (the build before a
# change, in the same run). SECONDS 0 makes only those starts: bench/idle.sh 0 5.
# The --rigctld client is also measured against bench/floor/port_floor.cpp, a bare loopback
# server.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
rounds=${2:-3}
# Starts of MERIDAN and of the floor for the start-up figure after each round's idle runs.
starts=${STARTS:-10}
settle=3
. "$here/scripts/packages.sh"
ensure_packages xvfb xdotool socat python3 grig cmake make g++ pkg-config libsdl2-dev libx11-dev \
  libpng-dev || exit 1

. "$here/bench/lib/builds.sh"
[ -n "${MERIDAN:-}" ] || release_build meridan
meridan=$(realpath "${MERIDAN:-$here/build-release/meridan}")
# MERIDAN_BEFORE=path/to/meridan: another build started by turns with these, for its start-up.
before=${MERIDAN_BEFORE:+$(realpath "$MERIDAN_BEFORE")}
floor_build meridan-floor floor.cpp sdl2
floor_build meridan-port-floor port_floor.cpp
floor=$here/build-release/meridan-floor
port_floor=$here/build-release/meridan-port-floor

# The scratch directory, the children ended on exit and the Xvfb displays of the tests.
bin=$meridan
. "$here/tests/system/lib/window_session.sh"

. "$here/bench/map_time.sh"

# Processor time of the whole process (every thread) in clock ticks: utime + stime.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The same in nanoseconds, from the scheduler's own accounting (finer than a tick).
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
# Voluntary context switches of every thread: how often the process went to sleep and woke.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# measure NAME DIR COMMAND...: one round of one program; appends "cpu% ns_cpu% rss_MB ms
# wakeups_per_s" to $work/NAME.
measure() {
  local name=$1 dir=$2
  shift 2
  start_display
  local xvfb=${children[-1]}
  local pid ms cpu
  read -r pid ms cpu < <(launch "$dir" "$@")
  [ -n "$pid" ] || { echo "$name did not start"; exit 1; }
  children+=("$pid")
  echo "$ms $cpu" >>"$work/$name.map"
  local client=""
  if [ -n "${poll_port:-}" ]; then
    poll_f "$poll_port" $((settle + seconds)) >>"$work/$name.replies" &
    client=$!
  fi
  sleep "$settle"
  local t0 n0 s0 t1 n1 s1 rss
  t0=$(ticks "$pid") n0=$(run_ns "$pid") s0=$(switches "$pid")
  sleep "$seconds"
  t1=$(ticks "$pid") n1=$(run_ns "$pid") s1=$(switches "$pid") rss=$(rss_kb "$pid")
  [ -n "$client" ] && wait "$client"
  kill "$pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  awk -v t=$((t1 - t0)) -v n=$((n1 - n0)) -v s=$((s1 - s0)) -v hz="$(getconf CLK_TCK)" \
    -v d="$seconds" -v rss="$rss" -v ms="$ms" 'BEGIN {
      printf "%.3f %.3f %.1f %.1f %.2f\n", 100 * t / hz / d, 100 * n / 1e9 / d, rss / 1024, ms, s / d
    }' >>"$work/$name.txt"
  echo "  $name round $round: $(tail -1 "$work/$name.txt")"
}

# poll_f PORT SECONDS: a rigctl client asking f ten times a second for a little under SECONDS;
# prints the number of replies it got.
poll_f() {
  exec python3 - "$@" <<'PYTHON'
import socket, sys, time
end = time.monotonic() + float(sys.argv[2]) - 0.2
for _ in range(100):
    try:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
        break
    except OSError:
        time.sleep(0.05)
else:
    sys.exit("no rigctld port")
replies = 0
try:
    while time.monotonic() < end:
        s.sendall(b"f\n")
        if s.recv(100).endswith(b"\n"):
            replies += 1
        time.sleep(0.1)
except OSError:
    pass
print(replies)
PYTHON
}

# measure_port_floor: one round of the bare loopback server (bench/floor/port_floor.cpp) with
# the same client as MERIDAN's --rigctld; appends "ns_cpu%" to $work/port_floor.txt.
measure_port_floor() {
  local port pid n0 n1 client
  port=$(free_port)
  "$port_floor" "$port" &
  pid=$!
  children+=("$pid")
  poll_f "$port" $((settle + seconds)) >/dev/null &
  client=$!
  sleep "$settle"
  n0=$(run_ns "$pid")
  sleep "$seconds"
  n1=$(run_ns "$pid")
  wait "$client"
  kill "$pid" 2>/dev/null
  awk -v n=$((n1 - n0)) -v d="$seconds" 'BEGIN { printf "%.3f\n", 100 * n / 1e9 / d }' \
    >>"$work/port_floor.txt"
  echo "  port floor round $round: $(tail -1 "$work/port_floor.txt")"
}

# MERIDAN with its built-in settings on a pty standing in for COM1 (the rig run in a directory
# of its own, where it remembers the rig); grig with its own home.
mkdir -p "$work/meridan" "$work/meridan-rig" "$work/floor" "$work/grig"
socat "pty,raw,echo=0,link=$work/meridan/COM1" "pty,raw,echo=0,link=$work/far" 2>/dev/null &
children+=($!)
for _ in $(seq 50); do [ -L "$work/far" ] && break; sleep 0.1; done
cat "$work/far" >/dev/null 2>&1 &
children+=($!)

# The start alone, again and again: MERIDAN and the floor by turns (and the build before,
# when given), each on a display of its own, so the start-up figure is a median of many
# starts made under the same load.
start_rounds() {
  local i
  for ((i = 0; i < starts; i++)); do
    if ((i % 2)); then
      map_once floor "$work/floor" "$floor"
      map_once meridan "$work/meridan" "$meridan"
    else
      map_once meridan "$work/meridan" "$meridan"
      map_once floor "$work/floor" "$floor"
    fi
    if [ -n "$before" ]; then map_once before "$work/meridan" "$before"; fi
  done
}

if ((seconds > 0)); then
  echo "idle for $seconds s after $settle s, $rounds rounds, each program alone on its display"
  echo "columns: cpu% (utime+stime) cpu% (schedstat) rss MB exec->mapped ms wake-ups/s"
fi
for round in $(seq "$rounds"); do
  ((seconds > 0)) || { start_rounds; continue; }
  measure meridan "$work/meridan" "$meridan"
  measure rig "$work/meridan-rig" "$meridan" --rig 1
  poll_port=$(free_port)
  measure rigctld "$work/meridan" "$meridan" --rigctld "$poll_port"
  poll_port=""
  measure_port_floor
  measure floor "$work/floor" "$floor"
  HOME="$work/grig" measure grig "$work/grig" grig -m 1
  start_rounds
done

column() { awk -v c="$2" '{ print $c }' "$work/$1.txt" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }
# row TITLE FETCH COLUMN: the median of a column for each program, FETCH being `column` (the
# idle runs) or `map_median` (every start: the idle runs' and the short ones').
row() {
  local m r c f g
  m=$($2 meridan "$3") r=$($2 rig "$3") c=$($2 rigctld "$3") f=$($2 floor "$3") g=$($2 grig "$3")
  printf "%-27s %8s %8s %8s %8s %9s %8s %8s\n" "$1" "$m" "$r" "$c" "$f" "$g" \
    "$(ratio "$m" "$f")" "$(ratio "$m" "$g")"
}
echo
if ((seconds > 0)); then
  echo "median of $rounds rounds; MERIDAN on the serial line, with --rig 1, with --rigctld and f 10/s"
  printf "%-27s %8s %8s %8s %8s %9s %8s %8s\n" "" MERIDAN "--rig 1" rigctld floor "grig -m 1" "/floor" "/grig"
  row "idle cpu, % of one core" column 1
  row "  (scheduler's count)" column 2
  row "resident memory, MB" column 3
  row "exec to mapped window, ms" map_median 1
  row "  processor time by then" map_median 2
  row "wake-ups a second" column 5
  echo "replies to the f client per round: $(paste -sd' ' "$work/rigctld.replies")"
else
  printf "%-27s %8s %8s %8s\n" "median of every start" MERIDAN floor "/floor"
  for c in 1 2; do
    m=$(map_median meridan $c) f=$(map_median floor $c)
    printf "%-27s %8s %8s %8s\n" "$([ $c = 1 ] && echo "exec to mapped window, ms" ||
      echo "  processor time by then")" "$m" "$f" "$(ratio "$m" "$f")"
  done
fi
echo "starts of MERIDAN and of the floor: $(wc -l <"$work/meridan.map") each"
if [ -n "$before" ]; then
  echo "the build before ($before), $(wc -l <"$work/before.map") starts: exec to mapped window" \
    "$(map_median before 1) ms, processor time by then $(map_median before 2) ms"
fi

# The figures the goals are stated in.
echo
awk -v m="$(map_median meridan 1)" -v f="$(map_median floor 1)" \
  'BEGIN { printf "exec to mapped window, MERIDAN less the floor: %+.1f ms (goal: at most +5)\n", m - f }'
((seconds > 0)) || exit 0
echo "resident memory on the serial line: $(column meridan 3) MB (goal: at most 15)"
echo "resident memory with --rig 1: $(column rig 3) MB (goal: at most 20)"
echo "--rigctld with f 10 times a second: $(column rigctld 2) % of a core, scheduler's count" \
  "(goal: at most 0.1)"
echo "  the same client on a bare server (a blocking recv and a send a request):" \
  "$(median <"$work/port_floor.txt") % of a core"
