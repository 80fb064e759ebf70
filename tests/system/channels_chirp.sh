#!/bin/bash
# meridan-channels with CHIRP itself (Debian's chirp package): CHIRP's generic CSV driver
# loads an exported file channel by channel, the file CHIRP saves from it imports to the same
# channels, and a file with a bad line is refused with its number, MERIDAN.CHN unchanged.
set -u
tool="$MERIDAN_BIN/meridan-channels"
[ -x "$tool" ] || { echo "skipped: $tool not built"; exit 0; }
# Debian's chirp lives in the system's python.
python=/usr/bin/python3
if ! "$python" -c 'import chirp.drivers.generic_csv' 2>/dev/null; then
  echo "SKIPPED: chirp is not importable by $python (Debian package chirp)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
export ASAN_OPTIONS=detect_leaks=0

stored='000 F00009000 D0 B0 G0 A0
001 F00594903 D1 B1 G1 A1
007 F00710000 D2 B2 G2
042 F01423050 D3 B3
100 F00113000 D4
150 F02700000 D5 G1 A1
199 F03399900 D6 B2 G0 A0'
printf '%s\n' "$stored" >MERIDAN.CHN
"$tool" export out.csv >/dev/null || fail "export: status $?"

# CHIRP's loader (this Debian version opens its files with mode "rU", which Python 3.11 no
# longer has; the same open without the "U" is given to it), then each memory compared, and
# the file saved again by CHIRP's own writer.
"$python" - out.csv chirp.csv <<'PY' || fail "CHIRP did not read the channels as exported"
import builtins, sys
from chirp.drivers import generic_csv
generic_csv.open = lambda name, mode="r", *a, **k: builtins.open(name, mode.replace("U", ""), *a, **k)
radio = generic_csv.CSVRadio(sys.argv[1])
if radio.errors:
    sys.exit("CHIRP's errors: %s" % radio.errors)
expected = {
    0: (90000, "RTTY", "meridan: bw=WIDE agc=SLOW att=OFF"),
    1: (5949030, "CW", "meridan: bw=INTER agc=FAST att=ON"),
    7: (7100000, "USB", "meridan: bw=NARROW agc=OFF"),
    42: (14230500, "LSB", "meridan: bw=AUX"),
    100: (1130000, "AM", ""),
    150: (27000000, "FM", "meridan: agc=FAST att=ON"),
    199: (33999000, "USB", "meridan: mode=FAX bw=NARROW agc=SLOW att=OFF"),
}
got = {m.number: (m.freq, m.mode, m.comment) for m in radio.get_memories() if not m.empty}
for number in sorted(set(expected) | set(got)):
    if got.get(number) != expected.get(number):
        sys.exit("channel %d: CHIRP read %s, expected %s" % (number, got.get(number), expected.get(number)))
print("CHIRP read %d channels as exported" % len(got))
radio.save(sys.argv[2])
PY

rm MERIDAN.CHN
"$tool" import chirp.csv >/dev/null || fail "the file CHIRP saved was refused: status $?"
[ "$(cat MERIDAN.CHN)" = "$stored" ] || fail "the file CHIRP saved gave other channels: $(cat MERIDAN.CHN)"

# A bad line (a VHF channel CHIRP happily keeps) refuses the whole file.
sed '4s/,7\.100000,/,145.500000,/' chirp.csv >bad.csv
cp MERIDAN.CHN before.chn
"$tool" import bad.csv >out 2>err && fail "a bad file was imported"
grep -q '^bad.csv line 4: 145.500000 MHz is outside the receiver' err || fail "no line number: $(cat err)"
cmp -s MERIDAN.CHN before.chn || fail "MERIDAN.CHN changed"
echo "channels_chirp: all checks passed"
