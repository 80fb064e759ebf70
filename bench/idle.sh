#!/bin/bash
# What the idle window costs, beside a peer from Debian in the same run: processor use with
# the clock running, resident memory, and the time from exec to a mapped window, each program
# alone on an Xvfb display of its own. Not part of the test run; nothing passes or fails.
#   bench/idle.sh [SECONDS [ROUNDS]]      (default 60 s, 3 rounds; medians are printed)
# MERIDAN is the release build in build-release/ (made when missing, or MERIDAN=path/to/meridan);
# the peer is grig with Hamlib's dummy rig (grig -m 1).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
rounds=${2:-3}
settle=3
. "$here/scripts/packages.sh"
ensure_packages xvfb xdotool socat python3 grig cmake make g++ pkg-config libsdl2-dev \
  libpng-dev || exit 1

meridan=${MERIDAN:-$here/build-release/meridan}
if [ ! -x "$meridan" ]; then
  echo "building the release build in build-release/ ..."
  cmake -S "$here" -B "$here/build-release" -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF \
    >/dev/null && cmake --build "$here/build-release" -j2 --target meridan >/dev/null || exit 1
fi
meridan=$(realpath "$meridan")

# The scratch directory, the children ended on exit and the Xvfb displays of the tests.
bin=$meridan
. "$here/tests/system/lib/window_session.sh"

# launch DIR COMMAND...: starts the command in DIR and prints "PID MS", MS being the time from
# the fork before exec to the first window mapped on the display (MapNotify on the root).
launch() {
  python3 - "$@" <<'PYTHON'
import ctypes, os, subprocess, sys, time
xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
SUBSTRUCTURE_NOTIFY, MAP_NOTIFY = 1 << 19, 19
xlib.XSelectInput(display, xlib.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY)
xlib.XSync(display, 0)
event = (ctypes.c_long * 24)()
start = time.monotonic()
child = subprocess.Popen(sys.argv[2:], cwd=sys.argv[1], stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
while True:
    xlib.XNextEvent(display, event)
    if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == MAP_NOTIFY:
        break
print(child.pid, round((time.monotonic() - start) * 1000, 1))
os._exit(0)  # the program runs on
PYTHON
}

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
  local pid ms
  read -r pid ms < <(launch "$dir" "$@")
  [ -n "$pid" ] || { echo "$name did not start"; exit 1; }
  children+=("$pid")
  sleep "$settle"
  local t0 n0 s0 t1 n1 s1 rss
  t0=$(ticks "$pid") n0=$(run_ns "$pid") s0=$(switches "$pid")
  sleep "$seconds"
  t1=$(ticks "$pid") n1=$(run_ns "$pid") s1=$(switches "$pid") rss=$(rss_kb "$pid")
  kill "$pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  awk -v t=$((t1 - t0)) -v n=$((n1 - n0)) -v s=$((s1 - s0)) -v hz="$(getconf CLK_TCK)" \
    -v d="$seconds" -v rss="$rss" -v ms="$ms" 'BEGIN {
      printf "%.3f %.3f %.1f %.1f %.2f\n", 100 * t / hz / d, 100 * n / 1e9 / d, rss / 1024, ms, s / d
    }' >>"$work/$name.txt"
  echo "  $name round $round: $(tail -1 "$work/$name.txt")"
}

# MERIDAN with its built-in settings on a pty standing in for COM1; grig with its own home.
mkdir -p "$work/meridan" "$work/grig"
socat "pty,raw,echo=0,link=$work/meridan/COM1" "pty,raw,echo=0,link=$work/far" 2>/dev/null &
children+=($!)
for _ in $(seq 50); do [ -L "$work/far" ] && break; sleep 0.1; done
cat "$work/far" >/dev/null 2>&1 &
children+=($!)

echo "idle for $seconds s after $settle s, $rounds rounds, each program alone on its display"
echo "columns: cpu% (utime+stime) cpu% (schedstat) rss MB exec->mapped ms wake-ups/s"
for round in $(seq "$rounds"); do
  measure meridan "$work/meridan" "$meridan"
  HOME="$work/grig" measure grig "$work/grig" grig -m 1
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$work/$1.txt" | median; }
echo
printf "%-28s %12s %12s %8s\n" "median of $rounds rounds" MERIDAN "grig -m 1" ratio
row() {
  local m g
  m=$(column meridan "$2")
  g=$(column grig "$2")
  printf "%-28s %12s %12s %8s\n" "$1" "$m" "$g" \
    "$(awk -v m="$m" -v g="$g" 'BEGIN { if (g > 0) printf "%.3f", m / g; else print "-" }')"
}
row "idle cpu, % of one core" 1
row "  (scheduler's count)" 2
row "resident memory, MB" 3
row "exec to mapped window, ms" 4
row "wake-ups a second" 5
