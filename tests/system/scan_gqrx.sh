#!/bin/bash
# gqrx as the receiver, playing AM carriers in noise: its signal level reads about -10 dBFS on
# a carrier and about -43 dBFS beside one, F and f work, and a scan of a segment through the
# scan's engine stops on each carrier (within a step), names the label there and passes over
# the empty steps.
set -u
. "$(dirname "$0")/lib/gqrx_fixture.sh"
drive="$MERIDAN_BIN/tests/meridan-scan-drive"
fail() {
  echo "FAIL: $*"
  for f in "$gqrx_work"/*.log; do echo "--- $f:"; tail -c 1500 "$f"; echo; done
  exit 1
}
gqrx_skip_unless_able
[ -x "$drive" ] || { echo "skipped: $drive is not built"; exit 0; }

# The receiver's centre below the segment: gqrx moves its centre when a frequency is tuned
# onto it, which would move every carrier.
centre=7000000
carriers=(7150 7215 7270)
offsets=()
for khz in "${carriers[@]}"; do offsets+=($((khz * 1000 - centre))); done
if ! gqrx_start "$centre" 960000 0.0707 "${offsets[@]}" >"$gqrx_work/port" 2>"$gqrx_work/why"; then
  echo "skipped: gqrx cannot run here: $(cat "$gqrx_work/why")"
  exit 0
fi
port=$gqrx_port
echo "gqrx remote control on port $port"

# F and f.
[ "$(gqrx_ask "F 7215000")" = "RPRT 0" ] || fail "F 7215000 was not taken"
[ "$(gqrx_ask f)" = 7215000 ] || fail "f after F 7215000 printed '$(gqrx_ask f)'"

# level KHZ: the level after tuning there and letting it settle.
level() {
  gqrx_ask "F $(($1 * 1000))" >/dev/null
  sleep 0.5
  gqrx_ask "l STRENGTH"
}
# near VALUE WANT TOLERANCE
near() { python3 -c "import sys; sys.exit(abs($1 - ($2)) > $3)"; }
on=$(level 7215)
beside=$(level 7240)
echo "l STRENGTH: $on dBFS on the carrier at 7215 kHz, $beside dBFS at 7240 kHz"
near "$on" -10 3 || fail "the carrier read $on dBFS, not about -10"
near "$beside" -43 4 || fail "beside the carrier read $beside dBFS, not about -43"

# The segment 7100-7300 kHz at 5 kHz, each stop held for no time, labels at the carriers.
# gqrx's level takes about 200 ms to fall after a carrier is left, and later still when its
# processing is held up by a busy machine: each step is read 500 ms after its tune.
"$drive" "127.0.0.1:$port" --segment 7100 7300 5 --settle 500 --hold 0 \
  --label 7150=VOA --label 7215=CRI --label 7270=RRI >"$gqrx_work/scan.out" 2>&1 ||
  fail "the scan failed: $(cat "$gqrx_work/scan.out")"
cat "$gqrx_work/scan.out"
grep -q '^steps 41 ' "$gqrx_work/scan.out" || fail "the scan did not try the 41 steps"
while read -r word khz db text; do
  [ "$word" = stop ] || continue
  ok=0
  for c in "${carriers[@]}"; do
    [ "${khz%.*}" -ge $((c - 5)) ] && [ "${khz%.*}" -le $((c + 5)) ] && ok=1
  done
  [ $ok = 1 ] || fail "stopped on $khz kHz ($db dB), where no carrier is"
done <"$gqrx_work/scan.out"
declare -A names=([7150]=VOA [7215]=CRI [7270]=RRI)
for c in "${carriers[@]}"; do
  grep -Eq "^stop ($((c - 5))|$c|$((c + 5))) .* kHz S[0-9+]+  ${names[$c]}\$" \
    "$gqrx_work/scan.out" || fail "no stop named ${names[$c]} on the carrier at $c kHz"
done
echo "PASS"
