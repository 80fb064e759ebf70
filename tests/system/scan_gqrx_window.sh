#!/bin/bash
# The real program under Xvfb with gqrx as its receiver (--rig 2 on gqrx's remote control),
# gqrx playing AM carriers in noise: the dial zoomed onto 40 m, F3 scans its segment at 5 kHz;
# MERIDAN.SCN gets stops only on the carriers (within a step), each carrier's own frequency
# named by the label placed there, the empty steps passed over; F3 again stops the scan.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
. "$(dirname "$0")/lib/gqrx_fixture.sh"
trap 'gqrx_cleanup; cleanup' EXIT
need_tools Xvfb xdotool socat
gqrx_skip_unless_able

# gqrx's centre just below the segment 7000-7300 kHz (tuned exactly onto it, or some 350 kHz
# away, gqrx moves it and every carrier with it), the carriers inside, and the program's first
# frequency (in MERIDAN.INI, with AM and the normal passband) near the centre, outside the
# segment.
centre=6990000
carriers=(7150 7215 7270)
declare -A names=([7150]=VOA [7215]=CRI [7270]=RRI)
offsets=()
for khz in "${carriers[@]}"; do offsets+=($((khz * 1000 - centre))); done
if ! gqrx_start "$centre" 960000 0.0707 "${offsets[@]}" >"$work/gqrx_port" 2>"$work/why"; then
  echo "skipped: gqrx cannot run here: $(cat "$work/why")"
  exit 0
fi
start_display
printf 'port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\nF00695000\nA0\nG0\nD4\nB1\nI0\nH1\n' \
  >"$run/MERIDAN.INI"
printf '7150.000000\t"VOA"\r\n7215.000000\t"CRI"\r\n7270.000000\t"RRI"\r\n' >"$run/cmnband.mrd"
# Each stop held for no time: one round over the segment shows every carrier. gqrx's level
# takes about 200 ms to fall after a carrier is left, and later still when its processing is
# held up by a busy machine: each step is read 500 ms after its tune.
printf 'hold_ms=0\nsettle_ms=500\n' >"$run/MERIDAN.SCS"
ours=$(free_port)
start_program "" --rig 2 --rig-file "127.0.0.1:$gqrx_port" --strength-offset 43 --rigctld "$ours"

# ask LINE: one line on MERIDAN's own port (gqrx serves one client: MERIDAN); the answer.
ask() {
  local line
  exec 8<>"/dev/tcp/127.0.0.1/$ours" 2>/dev/null || return 1
  printf '%s\n' "$1" >&8
  IFS= read -r -t 3 line <&8 || { exec 8<&-; return 1; }
  exec 8<&-
  printf '%s\n' "$line"
}
connected() { [ "$(ask f)" = 6950000 ] && ask "l STRENGTH" | grep -Eq '^-?[0-9]+$'; }
wait_until 20 connected || fail "MERIDAN did not read gqrx back: f $(ask f), l STRENGTH $(ask "l STRENGTH")"
echo "gqrx read back: $(ask "l STRENGTH") dB over S9 at 6950 kHz"

# Range 2 on the bar, then a right press on 40 m (7000-7300 kHz at 10 kHz a column from 6100).
xdotool mousemove --sync "$(root_x 568)" "$(root_y 320)" click 1 || fail "range 2"
sleep 0.3
xdotool mousemove --sync "$(root_x 115)" "$(root_y 100)" click 3 || fail "zoom"
sleep 0.3
# The pointer away from the dial, then F3.
xdotool mousemove --sync "$(root_x 630)" "$(root_y 470)" || fail "mousemove"
start=$(date +%s.%N)
xdotool key --window "$wid" F3 || fail "F3"
tried_past_last() { [ -s "$run/MERIDAN.SCN" ] && grep -q ',7275,\|,7270,\|,7265,' "$run/MERIDAN.SCN"; }
# The frequency the port shows is the one being tried: it moves through the segment.
wait_until 10 eval '[ "$(ask f)" -ge 7000000 ] && [ "$(ask f)" -le 7300000 ]' ||
  fail "the scan did not tune into the segment: f $(ask f)"
if ! wait_until 60 tried_past_last; then
  for _ in 1 2 3; do echo "f $(ask f), l STRENGTH $(ask "l STRENGTH")"; sleep 0.5; done
  fail "no stop on the last carrier: $(cat "$run/MERIDAN.SCN" 2>/dev/null)"
fi
# Past the last carrier the scan goes on over the empty steps to the segment's end.
wait_until 10 eval '[ "$(ask f)" -ge 7290000 ] || [ "$(ask f)" -le 7100000 ]' ||
  fail "the scan did not pass the empty steps after 7270 kHz: f $(ask f)"
elapsed=$(python3 -c "import time; print(f'{time.time() - $start:.1f}')")
xdotool key --window "$wid" F3 || fail "F3"
sleep 0.5
at=$(ask f)
sleep 1
[ "$(ask f)" = "$at" ] || fail "F3 did not stop the scan: f moved from $at to $(ask f)"
echo "--- MERIDAN.SCN (after $elapsed s):"
cat "$run/MERIDAN.SCN"

head -1 "$run/MERIDAN.SCN" | grep -q '^Date,Time,Frequency (kHz),Strength (dB),Label,Station' ||
  fail "MERIDAN.SCN has no header"
# Every stop within a step of a carrier; every carrier stopped on, its label on its own kHz.
tail -n +2 "$run/MERIDAN.SCN" | tr -d '\r' | while IFS=, read -r date time khz db label station; do
  ok=0
  for c in "${carriers[@]}"; do
    [ "$khz" -ge $((c - 5)) ] && [ "$khz" -le $((c + 5)) ] && ok=1
    if [ "$khz" = "$c" ] && [ "$label" != "${names[$c]}" ]; then
      echo "FAIL: the stop on $c kHz is named '$label', not ${names[$c]}"
      exit 1
    fi
  done
  [ $ok = 1 ] || { echo "FAIL: stopped on $khz kHz ($db dB), where no carrier is"; exit 1; }
done || fail "a stop is wrong"
for c in "${carriers[@]}"; do
  grep -q ",$c,-\?[0-9]*,${names[$c]}," "$run/MERIDAN.SCN" ||
    fail "no stop named ${names[$c]} on the carrier at $c kHz"
done
echo "PASS"
