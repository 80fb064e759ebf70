#!/bin/bash
# The desktop program without a display: the three start-up lines and status 0; with SDL's
# invisible drivers asked for by name it runs, and SIGTERM ends it as EXIT does.
set -u
bin="$MERIDAN_BIN/meridan"
rx="$MERIDAN_BIN/meridan-rx"
[ -x "$bin" ] || { echo "skipped: $bin not built (MERIDAN_SDL=OFF)"; exit 0; }
[ -x "$rx" ] || { echo "skipped: $rx not built"; exit 0; }
work=$(mktemp -d)
children=()
cleanup() {
  for p in "${children[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${children[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
wait_until() {
  local limit=$(($1 * 10)); shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
export ASAN_OPTIONS=detect_leaks=0
# No display server of any kind, and nowhere a compositor's socket could be found.
export XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

cd "$work"
(exec "$rx" >"$work/rx.out" 2>&1) &
children+=($!)
wait_until 5 test -L COM1 || fail "meridan-rx made no COM1"

timeout 20 "$bin" >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "exit status $status without a display"
[ "$(cat out)" = "$(printf '\n\nUnable to proceed.\nRequires VGA adapter\n   with appropriate monitor.')" ] ||
  fail "without a display the program printed: $(cat out)"

# Start-up sends the remembered mode D4, then D5; the first pass sends D4 again.
first_passes() { [ "$(grep -c '^D4 → mode AM$' "$work/rx.out")" -ge "$1" ]; }
runs=0
for driver in dummy offscreen; do
  runs=$((runs + 1))
  (SDL_VIDEODRIVER=$driver exec "$bin" >out 2>err) &
  pid=$!
  children+=("$pid")
  wait_until 10 first_passes $((2 * runs)) || fail "$driver: the first pass never ran"
  kill -TERM "$pid"
  wait_until 10 eval '! kill -0 "$pid" 2>/dev/null' || fail "$driver: still running after SIGTERM"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "$driver: exit status $status after SIGTERM"
  [ "$(sed -n 8p MERIDAN.INI)" = D4 ] || fail "$driver: MERIDAN.INI not written"
done
# A rig chosen in a run that could not open its window is not remembered, and a choice
# remembered before stays as it was; --rig none forgets it all the same.
# ARGS | MERIDAN.RIG before | after (the name of a variable holding it, "" for no file).
remembered='rig=2
rig-file=127.0.0.1:4532'
while IFS='|' read -r args before after; do
  rm -f MERIDAN.RIG
  [ -z "$before" ] || printf '%s\n' "${!before}" >MERIDAN.RIG
  # shellcheck disable=SC2086
  timeout 20 "$bin" $args >out 2>err
  status=$?
  [ "$status" -eq 0 ] || fail "$args: exit status $status without a display"
  if [ -z "$after" ]; then
    [ ! -e MERIDAN.RIG ] || fail "$args without a display left MERIDAN.RIG: $(cat MERIDAN.RIG)"
  else
    [ "$(cat MERIDAN.RIG 2>/dev/null)" = "${!after}" ] ||
      fail "$args without a display changed MERIDAN.RIG: $(cat MERIDAN.RIG 2>&1)"
  fi
done <<'CASES'
--rig 1||
--rig 1 --rig-speed 9600|remembered|remembered
|remembered|remembered
--rig none|remembered|
CASES
rm -f MERIDAN.RIG
echo "no_display: all checks passed"
