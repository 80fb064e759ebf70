#!/bin/bash
# What a drag along the bar costs the whole program per command on the serial line: the real
# program under Xvfb, the pointer moved one pixel at a time along the bar of range 1 with the
# button held (XTEST events, ROUNDS sweeps of 580 steps), and the processor time of the process
# over the drag, less its idle use over the same time, divided by the F commands that reached
# the far end of the line. Not part of the test run; nothing passes or fails.
#   bench/drag.sh [ROUNDS]      (default 5; the median is printed)
# MERIDAN is the release build in build-release/ (made when missing, or MERIDAN=path/to/meridan).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
. "$here/scripts/packages.sh"
ensure_packages xvfb xdotool socat python3 cmake make g++ pkg-config libsdl2-dev libpng-dev ||
  exit 1
meridan=${MERIDAN:-$here/build-release/meridan}
if [ ! -x "$meridan" ]; then
  echo "building the release build in build-release/ ..."
  cmake -S "$here" -B "$here/build-release" -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF \
    >/dev/null && cmake --build "$here/build-release" -j2 --target meridan >/dev/null || exit 1
fi
bin=$(realpath "$meridan")
. "$here/tests/system/lib/window_session.sh"
start_display
start_program 1
sleep 2

run_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
commands() { grep -o 'F[0-9]\{8\}' "$bytes" | wc -l; }

# sweep: one drag from x 20 to x 600 at y 100 of the screen, a step every 2 ms; prints the
# seconds it took.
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
for x in range(first + scale, last + 1, scale):
    time.sleep(0.002)
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    xlib.XFlush(display)
time.sleep(0.05)
xtst.XTestFakeButtonEvent(display, 1, 0, 0)
xlib.XSync(display, 0)
print(round(time.monotonic() - start, 3))
PYTHON
}

# The idle use over a few seconds, to take off the drag's figure.
n0=$(run_ns)
sleep 5
idle_ns_per_s=$(( ($(run_ns) - n0) / 5 ))
echo "idle: $(awk -v n="$idle_ns_per_s" 'BEGIN { printf "%.3f", n / 1e7 }')% of a core"
echo "round: commands, drag seconds, CPU ms (less idle), µs per command"
for round in $(seq "$rounds"); do
  sleep 0.5
  c0=$(commands) n0=$(run_ns)
  took=$(sweep)
  sleep 0.3
  c1=$(commands) n1=$(run_ns)
  awk -v r="$round" -v c=$((c1 - c0)) -v n=$((n1 - n0)) -v t="$took" -v idle="$idle_ns_per_s" 'BEGIN {
    used = n - idle * (t + 0.3)
    printf "  %d: %d %.2f %.2f %.1f\n", r, c, t, used / 1e6, (c > 0) ? used / c / 1e3 : 0
  }' | tee -a "$work/rounds"
done
awk '{ print $5 }' "$work/rounds" | sort -n | awk '{ v[NR] = $1 } END {
  printf "median CPU per command of a bar drag: %.1f µs (goal: at most 25)\n",
    (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
}'
