#!/bin/bash
# What a drag along the bar costs the whole program per command on the serial line. The real
# program runs under Xvfb on a pty for COM1 whose start file sets the line to 115200 bit/s, so
# a frequency command (9 bytes, under 1 ms on the line) has left before the next step comes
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
# With several programs named (e.g. the build before a change and the one after), all run in
# the one run, and the medians are printed side by side. Without any, MERIDAN is the release
# build in build-release/ (made when missing, or MERIDAN=path). Beside them the floors make the
# same drag the same way (display, pty, far end, accounting):
# bench/floor/drag_floor.cpp (built into build-release/meridan-drag-floor), plain Xlib with a
# window of MERIDAN's size at scale 2, one write of the command and one small XPutImage and a
# flush per motion with the button held, waiting in poll() on the X connection ("poll") and in
# XNextEvent ("next"); and bench/floor/drag_floor_sdl.cpp (meridan-drag-floor-sdl), the same
# with SDL2's window surface, SDL_WaitEvent and SDL_UpdateWindowSurfaceRects. Every program
# runs at once on a display of its own, and they take their rounds by turns (round 1 of each,
# then round 2 ...). Each MERIDAN's median per command is printed as a ratio to the floors'.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
shift $(($# > 0 ? 1 : 0))
. "$here/scripts/packages.sh"
ensure_packages xvfb xdotool socat python3 cmake make g++ pkg-config libsdl2-dev libx11-dev \
  libpng-dev || exit 1
. "$here/bench/lib/builds.sh"
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  [ -n "${MERIDAN:-}" ] || release_build meridan
  programs=("${MERIDAN:-$here/build-release/meridan}")
fi
floor_build meridan-drag-floor drag_floor.cpp x11
floor_build meridan-drag-floor-sdl drag_floor_sdl.cpp sdl2
drag_floor=$here/build-release/meridan-drag-floor
drag_floor_sdl=$here/build-release/meridan-drag-floor-sdl
scratch=$(mktemp -d)
results=$scratch/results
trap 'rm -rf "$scratch"' EXIT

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

# measure NAME PROGRAM [ARG...]: the rounds of one program in a session of its own (display,
# pty and children ended when the subshell ends); one line a round into $results, its own
# lines into $scratch/NAME.log. It says "ready" on descriptor 4 once its idle use is known,
# then makes a round each time a line comes on descriptor 3 and says "done" after it.
measure() (
  exec >"$scratch/$1.log" 2>&1
  bin=$(realpath "$2")
  . "$here/tests/system/lib/window_session.sh"
  # The session's children get none of the descriptors the rounds are called with.
  start_display 3<&- 4>&-
  # The start file the program would write itself, with the line at 115200 bit/s.
  printf 'port=COM1\nbaud=115200\ndatapath=c:\\meridan\ntimeshift=0\n' >"$run/MERIDAN.INI"
  start_program 1 "${@:3}" 3<&- 4>&-
  sleep 2
  run_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
  commands() { grep -o 'F[0-9]\{8\}' "$bytes" | wc -l; }
  # The idle use over a few seconds, to take off the drag's figure.
  local n0 idle
  n0=$(run_ns)
  sleep 5
  idle=$((($(run_ns) - n0) / 5))
  echo "$1 ($2${3:+ ${*:3}}): idle $(awk -v n="$idle" 'BEGIN { printf "%.3f", n / 1e7 }')% of a core"
  echo "  round: commands, steps, drag seconds, CPU ms (less idle), µs per command, µs per step"
  echo ready >&4
  local round c0 c1 n1 took steps
  for round in $(seq "$rounds"); do
    read -r _ <&3 || break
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
    echo "done" >&4
  done
)

# Every program is started at once, each on its display, and they take their rounds by turns
# (round 1 of each, then round 2 of each, ...), so a change in the machine's load falls on all
# of them alike. The floors are named by the way they wait; each is given the pty for COM1.
names=() go=() said=()
start() {
  local name=$1
  mkfifo "$scratch/$name.go" "$scratch/$name.said"
  measure "$@" 3<"$scratch/$name.go" 4>"$scratch/$name.said" &
  local g s
  exec {g}>"$scratch/$name.go" {s}<"$scratch/$name.said"
  names+=("$name") go+=("$g") said+=("$s")
}
i=0
for program in "${programs[@]}"; do
  i=$((i + 1))
  start "$i" "$program"
done
start poll "$drag_floor" COM1
start next "$drag_floor" COM1 next
start sdl "$drag_floor_sdl" COM1
# alive[k]: whether program k still answers (one that failed to start has ended its session).
alive=()
for k in "${!names[@]}"; do
  if read -r _ <&"${said[k]}"; then alive[k]=1; else alive[k]=0; fi
done
for round in $(seq "$rounds"); do
  for k in "${!names[@]}"; do
    [ "${alive[k]}" = 1 ] || continue
    echo go >&"${go[k]}"
    read -r _ <&"${said[k]}" || alive[k]=0
  done
done
wait
for name in "${names[@]}"; do cat "$scratch/$name.log"; done
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# column NAME FIELD: the median of one field of NAME's rounds.
column() { awk -v n="$1" -v f="$2" '$1 == n { print $f }' "$results" | median; }
echo "medians: program, F commands a round, µs per command, µs per step (goal: at most 25 per command)"
i=0
for program in "${programs[@]}"; do
  i=$((i + 1))
  echo "  $i $program: $(column $i 2) $(column $i 3) $(column $i 4)"
done
echo "  floor, Xlib, poll: $(column poll 2) $(column poll 3) $(column poll 4)"
echo "  floor, Xlib, XNextEvent: $(column next 2) $(column next 3) $(column next 4)"
echo "  floor, SDL2 window surface: $(column sdl 2) $(column sdl 3) $(column sdl 4)"
echo "per command, MERIDAN / floor: Xlib poll, Xlib XNextEvent, SDL2"
i=0
for program in "${programs[@]}"; do
  i=$((i + 1))
  awk -v m="$(column $i 3)" -v p="$(column poll 3)" -v n="$(column next 3)" -v s="$(column sdl 3)" \
    -v name="$i $program" 'function ratio(a, b) { return (b > 0) ? sprintf("%.2f", a / b) : "-" }
    BEGIN { printf "  %s: %s %s %s\n", name, ratio(m, p), ratio(m, n), ratio(m, s) }'
done
