# The time from exec to a mapped window, for bench/idle.sh; sourced after
# tests/system/lib/window_session.sh (start_display, children, work).
# shellcheck shell=bash disable=SC2154 # children and work come from window_session.sh

# launch DIR COMMAND...: starts the command in DIR and prints "PID MS CPU_MS": MS is the time
# from the fork before exec to the first window mapped on the display (MapNotify on the root),
# CPU_MS the processor time the process had used when that event came in (the scheduler's
# count of the threads it has then; a thread already ended is not counted).
launch() {
  python3 - "$@" <<'PYTHON'
import ctypes, glob, os, signal, subprocess, sys, time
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
ms = (time.monotonic() - start) * 1000
# Held still while its processor time is read, so what it does after the map counts as little
# as can be.
os.kill(child.pid, signal.SIGSTOP)
ns = 0
for stat in glob.glob(f"/proc/{child.pid}/task/*/schedstat"):
    try:
        ns += int(open(stat).read().split()[0])
    except OSError:
        pass
os.kill(child.pid, signal.SIGCONT)
print(child.pid, round(ms, 1), round(ns / 1e6, 1))
os._exit(0)  # the program runs on
PYTHON
}

# map_once NAME DIR COMMAND...: the program started alone on a display of its own until its
# window maps, then ended; appends "MS CPU_MS" to $work/NAME.map.
map_once() {
  local name=$1 dir=$2
  shift 2
  start_display
  local xvfb=${children[-1]} pid ms cpu
  read -r pid ms cpu < <(launch "$dir" "$@")
  [ -n "$pid" ] || { echo "$name did not start"; exit 1; }
  kill "$pid" 2>/dev/null
  # Gone before the next start, which may want the same serial port or files.
  local i
  for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  # Ended and waited for: no longer one of the children to end on exit.
  unset 'children[-1]'
  echo "$ms $cpu" >>"$work/$name.map"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# map_median NAME COLUMN: the median of a column of $work/NAME.map (1 the time, 2 the
# processor time).
map_median() { awk -v c="$2" '{ print $c }' "$work/$1.map" | median; }
