#!/bin/bash
# What a drag along the bar costs the whole program per command on the serial line. The real
# program runs under Xvfb on a pty for COM1 whose start file sets the line to 115200 bit/s, so
# a frequency command (10 bytes, under 1 ms on the line) has left before the next step comes
# and every step of the drag becomes a command at the far end (at the default 1200 bit/s a
# command holds the line for 83 ms and a newer frequency replaces the one waiting, so most
# steps never became one). The pointer is moved with XTEST one screen pixel every 2 ms along
# the bar of range 1 with the button held (ROUNDS sweeps of 580 steps); the processor time of
# the process over a sweep (the scheduler's count of all its threads, less its idle use over
# the same time) is divided by the F commands that reached the far end (per command) and by
# the steps sent (per step: each step moves the tuning by one pixel, so each is a pass that
# redraws). The X server's own time is not counted. Not part of the test run; nothing passes
# or fails.
#   bench/drag.sh [ROUNDS [MERIDAN...]]   (default 5 rounds; the medians are printed)
# With several programs named (e.g. the build before a change and the one after), each runs
# its rounds in turn in the one run, and the medians are printed side by side. Without any,
# MERIDAN is the release build in build-release/ (made when missing, or MERIDAN=path).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
shift $(($# > 0 ? 1 : 0))
. "$here/scripts/packages.sh"
ensure_packages xvfb xdotool socat python3 cmake make g++ pkg-config libsdl2-dev libx11-dev \
  libpng-dev || exit 1
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  meridan=${MERIDAN:-$here/build-release/meridan}
  if [ ! -x "$meridan" ]; then
    echo "building the release build in build-release/ ..."
    cmake -S "$here" -B "$here/build-release" -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF \
      >/dev/null && cmake --build "$here/build-release" -j2 --target meridan >/dev/null || exit 1
  fi
  programs=("$meridan")
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# sweep: one drag from x 20 to x 600 at y 100 of the screen, a step every 2 ms; prints the
# seconds it took and the steps sent.
sweep() {
  python3 - "$(root_x 20)" "$(root_x 600)" "$(root_y 100)" "$scale" <<'PYTHON'
import ctypes, sys, time
xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = xlib.XOpenDisplay(None)
first, last, y, scale = (int(a) for a in sys.argv[1:])
start = time.monotonic()
xtst.XTestFakeMotionEvent(display, -1, first, y, 0)
xtst.XTestFakeButtonEvent(display, 1, 1, 0)
xlib.XSync(display, 0)
steps = 0
for x in range(first + scale, last + 1, scale):
    time.sleep(0.002)
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    xlib.XFlush(display)
    steps += 1
time.sleep(0.05)
xtst.XTestFakeButtonEvent(display, 1, 0, 0)
xlib.XSync(display, 0)
print(round(time.monotonic() - start, 3), steps)
PYTHON
}

# measure NAME PROGRAM: the rounds of one program in a session of its own (display, pty and
# children ended when the subshell ends); one line a round into $results.
measure() (
  bin=$(realpath "$2")
  . "$here/tests/system/lib/window_session.sh"
  start_display
  # The start file the program would write itself, with the line at 115200 bit/s.
  printf 'port=COM1\nbaud=115200\ndatapath=c:\\meridan\ntimeshift=0\n' >"$run/MERIDAN.INI"
  start_program 1
  sleep 2
  run_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
  commands() { grep -o 'F[0-9]\{8\}' "$bytes" | wc -l; }
  # The idle use over a few seconds, to take off the drag's figure.
  local n0 idle
  n0=$(run_ns)
  sleep 5
  idle=$((($(run_ns) - n0) / 5))
  echo "$1 ($2): idle $(awk -v n="$idle" 'BEGIN { printf "%.3f", n / 1e7 }')% of a core"
  echo "  round: commands, steps, drag seconds, CPU ms (less idle), µs per command, µs per step"
  local round c0 c1 n1 took steps
  for round in $(seq "$rounds"); do
    sleep 0.5
    c0=$(commands) n0=$(run_ns)
    read -r took steps < <(sweep)
    sleep 0.3
    c1=$(commands) n1=$(run_ns)
    awk -v name="$1" -v r="$round" -v c=$((c1 - c0)) -v s="$steps" -v n=$((n1 - n0)) \
      -v t="$took" -v idle="$idle" 'BEGIN {
      used = n - idle * (t + 0.3)
      printf "  %d: %d %d %.2f %.2f %.1f %.1f\n", r, c, s, t, used / 1e6,
        (c > 0) ? used / c / 1e3 : 0, (s > 0) ? used / s / 1e3 : 0
      printf "%s %d %.1f %.1f\n", name, c, (c > 0) ? used / c / 1e3 : 0,
        (s > 0) ? used / s / 1e3 : 0 >> "'"$results"'"
    }'
  done
)

i=0
for program in "${programs[@]}"; do
  i=$((i + 1))
  measure "$i" "$program"
done
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "medians: program, F commands a round, µs per command, µs per step (goal: at most 25 per command)"
i=0
for program in "${programs[@]}"; do
  i=$((i + 1))
  echo "  $i $program: $(awk -v n=$i '$1 == n { print $2 }' "$results" | median)" \
    "$(awk -v n=$i '$1 == n { print $3 }' "$results" | median)" \
    "$(awk -v n=$i '$1 == n { print $4 }' "$results" | median)"
done
