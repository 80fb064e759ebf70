#!/bin/bash
# The real program in a real window under Xvfb, driven by xdotool as a person would: the bytes
# on the serial line, the screen, the configuration written at EXIT and at a window close,
# and the idle processor use.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat
start_display
# click X Y [BUTTON]: moves there, then presses and releases (XTEST, so SDL takes them).
click() {
  xdotool mousemove --sync "$(root_x "$1")" "$(root_y "$2")" || fail "mousemove"
  xdotool click "${3:-1}" || fail "click"
}
# expect_after_click X Y COMMAND
expect_after_click() {
  mark
  click "$1" "$2"
  wait_until 10 sent_since_mark "$3" || fail "click at ($1, $2) sent no $3 (sent: $(new_bytes))"
}
stopped() { ! kill -0 "$pid" 2>/dev/null; }
# finish N: waits for the program to end by itself, and checks its exit status.
finish() {
  wait_until 15 stopped || fail "program still running"
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}
# window_shot NAME: the window's part of the X screen, as $work/NAME.ppm (uncompressed, quick).
window_shot() {
  import -window root -crop "$shot_area" +repage "$work/$1.ppm" 2>/dev/null || fail "no screenshot"
}
shot_area() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  shot_area="${WIDTH}x${HEIGHT}+$X+$Y"
}
differing_pixels() { compare -metric AE "$work/$1.ppm" "$work/$2.ppm" null: 2>&1; }
# expect_like_whole_redraw WHAT: the window as its partial presents left it must equal what
# a whole redraw shows, which an expose (unmapping and mapping the window) asks for. Both
# shots are taken within one clock second, after its tick, so the clock shows the same; a
# machine too slow to take them so is told, and the check is passed over.
expect_like_whole_redraw() {
  local attempt second compared differ persistent=""
  shot_area
  for attempt in 1 2 3 4 5 6 7 8; do
    wait_for_tick
    second=$(date +%s)
    window_shot partial
    xdotool windowunmap --sync "$wid" && xdotool windowmap --sync "$wid" || fail "windowmap"
    compared=0
    for _ in 1 2 3 4 5 6 7 8; do
      window_shot whole
      [ "$(date +%s)" = "$second" ] || break
      differ=$(differing_pixels partial whole)
      [ "$differ" = 0 ] && break 2
      compared=$((compared + 1))
      sleep 0.05
    done
    # Still different after a few shots: not a redraw on its way but a wrong picture.
    [ "$compared" -ge 3 ] && persistent=$differ
  done
  timeout 10 xdotool windowfocus --sync "$wid" || fail "window takes no focus"
  [ "$differ" = 0 ] && return 0
  [ -z "$persistent" ] || fail "$1: $persistent pixels of the window differ from a whole redraw"
  echo "$1: not checked, no two shots fitted within one second"
}
# Waits until just after the next change of the wall clock's second.
wait_for_tick() {
  local ms i
  for ((i = 0; i < 300; i++)); do
    ms=$((10#$(date +%N) / 1000000))
    [ "$ms" -ge 20 ] && [ "$ms" -le 120 ] && return 0
    sleep 0.01
  done
}
ini_line() { sed -n "$1p" "$run/MERIDAN.INI" | tr -d '\r'; }
pixel() {
  convert "$work/shot.png" -format "%[hex:p{$(root_x "$1"),$(root_y "$2")}]" info: 2>/dev/null |
    cut -c1-6
}
expect_pixel() {
  local got
  got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || fail "pixel ($1, $2) is $got, expected $3"
}

# ---- Run 1: built-in settings, driven through every kind of control, ended with EXIT.
start_program 1
startup="H1A0B0D4F00113000G0I0D5F00113000G0A0H1A0B0D5F00113000G0I0D4B0"
wait_until 10 prefix_is "$startup" || fail "start-up and first pass sent $(cat "$bytes")"

expect_after_click 73 340 D2                 # mode USB
expect_after_click 196 400 B2                # bandwidth NARROW
mark
click 568 320                                # range 2, 6.1 - 12.3 MHz: nothing is sent
expect_after_click 210 100 F00810000         # the bar at x 210: 6100 + 200 x 10 kHz
# Partial presents: the clock's tick and a drag along the bar change a few rectangles of the
# window; each must have reached the window whole.
if command -v import >/dev/null && command -v compare >/dev/null; then
  shot_area
  window_shot before_tick
  sleep 1.2
  window_shot after_tick
  [ "$(differing_pixels before_tick after_tick)" != 0 ] || fail "the clock did not tick"
  expect_like_whole_redraw "after the clock ticked"
  expect_like_whole_redraw "after the clock ticked again"
  mark
  xdotool mousemove --sync "$(root_x 150)" "$(root_y 100)" mousedown 1 || fail "mousedown"
  for x in 170 200 230 260; do
    xdotool mousemove --sync "$(root_x "$x")" "$(root_y 100)" || fail "mousemove"
    sleep 0.1
  done
  xdotool mouseup 1 || fail "mouseup"
  wait_until 10 sent_since_mark F00 || fail "the drag sent nothing"
  sleep 0.3
  expect_like_whole_redraw "after a drag along the bar"
else
  echo "partial presents not checked: ImageMagick is not installed"
fi
mark
click 321 337                                # Set Freq
xdotool type --delay 30 7100 || fail "type"
xdotool key Return || fail "key"
wait_until 10 sent_since_mark F00710000 || fail "Set Freq 7100 sent $(new_bytes)"
expect_after_click 422 360 A1                # the Atten switch's caption

# The screen as shown, cursor included: the pointer rests on the Atten caption.
sleep 0.5
if command -v import >/dev/null && command -v convert >/dev/null; then
  import -window root "$work/shot.png" || fail "no screenshot"
  expect_pixel 1 1 00AAAA      # outer frame, cyan
  expect_pixel 11 300 AA00AA   # lower panel frame, magenta
  expect_pixel 15 15 0000AA    # dial cursor strip, blue inside
  expect_pixel 30 340 FFFFFF   # USB, the selected mode, white
  expect_pixel 30 300 AA0000   # RTTY, not selected, red
  expect_pixel 422 360 FFFFFF  # the cursor's hot spot: white cross-hair
  expect_pixel 415 356 000000  # the cursor's black frame, top left corner
  cp "$work/shot.png" "${MERIDAN_SHOT:-/dev/null}" 2>/dev/null
else
  echo "no screenshot taken: ImageMagick is not installed"
fi

click 568 420                                # EXIT
finish 1
[ -f "$run/MERIDAN.INI" ] || fail "no MERIDAN.INI after EXIT"
[ "$(ini_line 5)" = A1 ] || fail "line 5 of MERIDAN.INI is $(ini_line 5)"
[ "$(ini_line 6)" = B2 ] || fail "line 6 of MERIDAN.INI is $(ini_line 6)"
[ "$(ini_line 8)" = D2 ] || fail "line 8 of MERIDAN.INI is $(ini_line 8)"
[ "$(ini_line 10)" = F00710000 ] || fail "line 10 of MERIDAN.INI is $(ini_line 10)"

# ---- Run 2: starts where run 1 ended, idles, and is closed by the window's close button.
start_program 2
wait_until 10 prefix_is "H1A1B2D2F00710000G0I0D5F00710000" ||
  fail "second start-up sent $(cat "$bytes")"
sleep 1.5
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
hz=$(getconf CLK_TCK)
percent=$(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }')
echo "idle processor use over 10 s, clock running: $percent% of one core"
awk -v p="$percent" 'BEGIN { exit !(p < 5) }' || fail "idle program uses $percent% of a core"

# A window made larger keeps a whole scale, the frame letterboxed in the middle.
xdotool windowsize --sync "$wid" 1100 1000 || fail "windowsize"
sleep 0.5
window_geometry
expect_after_click 73 360 D3                 # mode LSB
if command -v python3 >/dev/null; then
  python3 - "$wid" <<'PYTHON' || fail "could not send WM_DELETE_WINDOW"
import ctypes
import sys

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
window = int(sys.argv[1], 0)
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
event = XEvent()
event.xclient.type = CLIENT_MESSAGE
event.xclient.window = window
event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.xclient.data[1] = 0  # CurrentTime
if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
xlib.XFlush(display)
xlib.XCloseDisplay(display)
PYTHON
  finish 2
  [ "$(ini_line 8)" = D3 ] || fail "after the window close, line 8 of MERIDAN.INI is $(ini_line 8)"
else
  echo "window close not tested: python3 is not installed"
  click 568 420
  finish 2
fi
# ---- Run 3: SIGTERM while a prompt waits ends the program as EXIT does.
start_program 3
wait_until 10 prefix_is "H1A1B2D3F00710000G0I0D5" || fail "third start-up sent $(cat "$bytes")"
expect_after_click 73 320 D1                 # mode CW
click 321 337                                # Set Freq: the prompt waits for Enter
xdotool type --delay 30 1234 || fail "type"
sleep 0.5
mark
kill -TERM "$pid"
finish 3
[ -z "$(new_bytes)" ] || fail "the unfinished answer sent $(new_bytes)"
[ "$(ini_line 8)" = D1 ] || fail "after SIGTERM, line 8 of MERIDAN.INI is $(ini_line 8)"
echo "e2e_window: all checks passed"
