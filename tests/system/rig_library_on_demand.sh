#!/bin/bash
# The rig library is loaded only when a rig of its own is wanted: no program names it among
# the libraries it needs, and a run on the serial line (a replay, --version) never maps it,
# while --list-rigs does. A rig library that cannot be loaded is said where a rig was chosen,
# and leaves the serial line and the network rig alone.
set -u
bin="$MERIDAN_BIN"
src="$MERIDAN_SRC"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
export ASAN_OPTIONS=detect_leaks=0
export XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

for program in meridan meridan-replay meridan-channels; do
  readelf -d "$bin/$program" | grep -q 'NEEDED.*libhamlib' && fail "$program needs libhamlib"
  ldd "$bin/$program" | grep -q libhamlib && fail "$program loads libhamlib at start"
done

# loaded LOG: whether the loader's record (LD_DEBUG=files) shows the rig library opened.
loaded() { grep -q 'file=libhamlib\.so\.4 ' "$1"; }

mkdir -p "$work/replay"
(cd "$work/replay" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/replay.ld" \
  "$bin/meridan-replay" --serial serial.out "$src/tests/scenarios/dial_arrows.replay" \
  >out 2>err) || fail "the replay on the serial line failed: $(cat "$work/replay/err")"
cat "$work"/replay.ld.* >"$work/replay.log"
grep -q 'file=libSDL2\|file=libstdc++' "$work/replay.log" || fail "LD_DEBUG gave no record"
loaded "$work/replay.log" && fail "the replay on the serial line loaded libhamlib"

LD_DEBUG=files "$bin/meridan" --version >/dev/null 2>"$work/version.log" ||
  fail "--version failed"
loaded "$work/version.log" && fail "meridan --version loaded libhamlib"
LD_DEBUG=files "$bin/meridan" --list-rigs >"$work/list" 2>"$work/list.log" ||
  fail "--list-rigs failed"
loaded "$work/list.log" || fail "--list-rigs did not load libhamlib"
grep -q 'Kenwood' "$work/list" || fail "--list-rigs listed no models"

# A libhamlib.so.4 found first that is not the rig library: no rig_* calls in it.
mkdir -p "$work/lib" "$work/run"
cc -shared -fPIC -o "$work/lib/libhamlib.so.4" -x c /dev/null || fail "no stand-in library"
said="The rig library (libhamlib.so.4) cannot be loaded: $work/lib/libhamlib.so.4: undefined symbol: rig_set_debug."
for args in "--rig 1" "--list-rigs"; do
  # shellcheck disable=SC2086 # the options are words
  out=$(cd "$work/run" && LD_LIBRARY_PATH="$work/lib" timeout 20 "$bin/meridan" $args 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "meridan $args: status $status"
  [ "$out" = "$said" ] || fail "meridan $args printed: $out"
done
[ -e "$work/run/MERIDAN.RIG" ] && fail "a rig that could not be made was remembered"
# The network rig is MERIDAN's own: it is made without the library, and the start goes on to
# the display (there is none here).
out=$(cd "$work/run" && LD_LIBRARY_PATH="$work/lib" timeout 20 "$bin/meridan" --rig 2 \
  --rig-file 127.0.0.1:1 2>&1)
case $out in
  *"Requires VGA adapter"*) ;;
  *) fail "meridan --rig 2 printed: $out" ;;
esac
# The serial line still runs.
mkdir -p "$work/replay2"
(cd "$work/replay2" && LD_LIBRARY_PATH="$work/lib" "$bin/meridan-replay" --serial serial.out \
  "$src/tests/scenarios/dial_arrows.replay" >out 2>err) ||
  fail "the replay failed beside a rig library that cannot be loaded: $(cat "$work/replay2/err")"
cmp -s "$work/replay/serial.out" "$work/replay2/serial.out" || fail "the serial bytes differ"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
