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
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
rounds=${2:-3}
settle=3
. "$here/scripts/packages.sh"
ensure_packages xvfb xdotool socat python3 grig cmake make g++ pkg-config libsdl2-dev libx11-dev \
  libpng-dev || exit 1

meridan=${MERIDAN:-$here/build-release/meridan}
if [ ! -x "$meridan" ]; then
  echo "building the release build in build-release/ ..."
  cmake -S "$here" -B "$here/build-release" -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF \
    >/dev/null && cmake --build "$here/build-release" -j2 --target meridan >/dev/null || exit 1
fi
meridan=$(realpath "$meridan")
floor=$here/build-release/meridan-floor
if [ ! -x "$floor" ] || [ "$here/bench/floor/floor.cpp" -nt "$floor" ]; then
  mkdir -p "$here/build-release"
  # shellcheck disable=SC2046 # pkg-config's words are the compiler's arguments
  c++ -std=c++20 -O2 -Wall -Wextra -Werror "$here/bench/floor/floor.cpp" \
    $(pkg-config --cflags --libs sdl2) -o "$floor" || exit 1
fi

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

# MERIDAN with its built-in settings on a pty standing in for COM1 (the rig run in a directory
# of its own, where it remembers the rig); grig with its own home.
mkdir -p "$work/meridan" "$work/meridan-rig" "$work/floor" "$work/grig"
socat "pty,raw,echo=0,link=$work/meridan/COM1" "pty,raw,echo=0,link=$work/far" 2>/dev/null &
children+=($!)
for _ in $(seq 50); do [ -L "$work/far" ] && break; sleep 0.1; done
cat "$work/far" >/dev/null 2>&1 &
children+=($!)

echo "idle for $seconds s after $settle s, $rounds rounds, each program alone on its display"
echo "columns: cpu% (utime+stime) cpu% (schedstat) rss MB exec->mapped ms wake-ups/s"
for round in $(seq "$rounds"); do
  measure meridan "$work/meridan" "$meridan"
  measure rig "$work/meridan-rig" "$meridan" --rig 1
  poll_port=$(free_port)
  measure rigctld "$work/meridan" "$meridan" --rigctld "$poll_port"
  poll_port=""
  measure floor "$work/floor" "$floor"
  HOME="$work/grig" measure grig "$work/grig" grig -m 1
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$work/$1.txt" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }
echo
echo "median of $rounds rounds; MERIDAN on the serial line, with --rig 1, with --rigctld and f 10/s"
printf "%-27s %8s %8s %8s %8s %9s %8s %8s\n" "" MERIDAN "--rig 1" rigctld floor "grig -m 1" "/floor" "/grig"
row() {
  local m r c f g
  m=$(column meridan "$2") r=$(column rig "$2") c=$(column rigctld "$2")
  f=$(column floor "$2") g=$(column grig "$2")
  printf "%-27s %8s %8s %8s %8s %9s %8s %8s\n" "$1" "$m" "$r" "$c" "$f" "$g" \
    "$(ratio "$m" "$f")" "$(ratio "$m" "$g")"
}
row "idle cpu, % of one core" 1
row "  (scheduler's count)" 2
row "resident memory, MB" 3
row "exec to mapped window, ms" 4
row "wake-ups a second" 5
echo "replies to the f client per round: $(paste -sd' ' "$work/rigctld.replies")"

# The figures the goals are stated in.
echo
awk -v m="$(column meridan 4)" -v f="$(column floor 4)" \
  'BEGIN { printf "exec to mapped window, MERIDAN less the floor: %+.1f ms (goal: at most +5)\n", m - f }'
echo "resident memory on the serial line: $(column meridan 3) MB (goal: at most 15)"
echo "resident memory with --rig 1: $(column rig 3) MB (goal: at most 20)"
echo "--rigctld with f 10 times a second: $(column rigctld 2) % of a core, scheduler's count" \
  "(goal: at most 0.1)"
