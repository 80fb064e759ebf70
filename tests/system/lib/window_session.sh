# Shared by the tests that run the real program in a window under Xvfb: a scratch directory,
# the children the test started (ended by PID on exit), an X display of its own, a pty pair
# with ./COM1 in the run directory, and the window's placement on the X screen.
# Sourced; the test sets `bin` (the program) and calls these in order.

# need_tools TOOL...: skips the whole test when one is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
  done
  [ -x "$bin" ] || { echo "skipped: $bin not built (MERIDAN_SDL=OFF)"; exit 0; }
}

work=$(mktemp -d)
run="$work/run"
mkdir "$run"
children=()
cleanup() {
  local p
  for p in "${children[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${children[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  local f
  for f in "$work"/bytes* "$run"/out* "$run"/err*; do
    [ -f "$f" ] && { echo "--- $f:"; head -c 2000 "$f"; echo; }
  done
  exit 1
}
# wait_until SECONDS COMMAND...: polls the command every 0.1 s.
wait_until() {
  local limit=$(($1 * 10)) i
  shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# start_display: an Xvfb display of its own. The server picks the number itself (-displayfd),
# taking its lock atomically, so tests that start displays at the same time never share one.
start_display() {
  local xvfb number="$work/display.$RANDOM"
  : >"$number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  children+=("$xvfb")
  if wait_until 10 grep -q '^[0-9]' "$number" && kill -0 "$xvfb" 2>/dev/null; then
    export DISPLAY=":$(head -1 "$number")"
    # Leaks inside the system's graphics libraries are not this program's.
    export ASAN_OPTIONS=detect_leaks=0
    return 0
  fi
  kill "$xvfb" 2>/dev/null
  fail "no Xvfb display could be started"
}

# start_program N [ARG...]: a pty pair with ./COM1 in the run directory, the far end read into
# $work/bytesN, and the program started there with the arguments; then its window is found and
# focused. Sets pid, wid, bytes, scale, left and top.
start_program() {
  local n=$1
  shift
  rm -f "$run/COM1" "$work/far"
  socat "pty,raw,echo=0,link=$run/COM1" "pty,raw,echo=0,link=$work/far" 2>"$work/socat.log" &
  children+=($!)
  wait_until 10 test -L "$run/COM1" -a -L "$work/far" || fail "socat made no pty pair"
  cat "$work/far" >"$work/bytes$n" &
  children+=($!)
  bytes="$work/bytes$n"
  (cd "$run" && exec "$bin" "$@" >"$run/out$n" 2>"$run/err$n") &
  pid=$!
  children+=("$pid")
  wid=$(timeout 20 xdotool search --sync --name '^MERIDAN$' | head -1)
  [ -n "$wid" ] || fail "no MERIDAN window"
  timeout 10 xdotool windowfocus --sync "$wid" || fail "window takes no focus"
  window_geometry
}

# screen_placement WID: "SCALE LEFT TOP", where the 640 x 480 screen stands inside window WID
# on the X screen, scaled and letterboxed.
screen_placement() {
  local X Y WIDTH HEIGHT SCREEN WINDOW s
  eval "$(xdotool getwindowgeometry --shell "$1")"
  s=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  echo "$s $((X + (WIDTH - 640 * s) / 2)) $((Y + (HEIGHT - 480 * s) / 2))"
}
# The placement of the screen inside the program's window.
window_geometry() { read -r scale left top < <(screen_placement "$wid"); }

# Screen pixel (x, y) as a position on the X screen: the middle of its block.
root_x() { echo $((left + $1 * scale + scale / 2)); }
root_y() { echo $((top + $1 * scale + scale / 2)); }
# What reached the far end of the line since the last mark.
mark() { seen=$(stat -c %s "$bytes"); }
new_bytes() { tail -c +$((seen + 1)) "$bytes"; }
sent_since_mark() { new_bytes | grep -q -- "$1"; }
prefix_is() { [ "$(head -c ${#1} "$bytes")" = "$1" ]; }

# A TCP port on 127.0.0.1 that nobody listens on now.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start_dummy_rigctld: rigctld with Hamlib's dummy rig on a free port ($port), ended with the
# test; `rig ARGS...` asks it through rigctl.
start_dummy_rigctld() {
  port=$(free_port)
  rigctld -m 1 -T 127.0.0.1 -t "$port" >/dev/null 2>&1 &
  children+=($!)
  wait_until 10 rig f >/dev/null || fail "rigctld does not answer"
}
rig() { timeout 10 rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>/dev/null; }

# Ends the program with its EXIT button and checks that it stopped with status 0.
exit_with_button() {
  xdotool mousemove --sync "$(root_x 568)" "$(root_y 420)" click 1 || fail "click EXIT"
  wait_until 15 eval '! kill -0 "$pid" 2>/dev/null' || fail "program still running after EXIT"
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}
