#!/bin/bash
# meridan-import on a file of the shapes a real season schedule has, then MERIDAN (the replay
# tool) at 20:00 UTC in the same directory: the imported marks on the zoomed dial, the
# schedule's details in the readout, SEARCH tuning each well-known broadcaster. A copy cut
# short is refused with nothing written; --help exits 0; a missing file gives its reason.
set -u
import="$MERIDAN_BIN/meridan-import"
replay="$MERIDAN_BIN/meridan-replay"
[ -x "$import" ] && [ -x "$replay" ] || { echo "skipped: meridan-import or meridan-replay not built"; exit 0; }
fixture="$MERIDAN_SRC/tests/import/fixtures/season.csv"
script="$MERIDAN_SRC/tests/system/season_hour20.replay"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.txt; do echo "--- $f"; cat "$f"; done; exit 1; }
export ASAN_OPTIONS=detect_leaks=0
cd "$work" || exit 1

printf 'port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\nA0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n' >MERIDAN.INI
cp MERIDAN.INI ini.before

"$import" --help >help.txt 2>&1 || fail "--help did not exit 0"
grep -q '^usage: meridan-import eibi' help.txt || fail "--help printed no usage"

"$import" eibi missing.csv >missing.txt 2>&1 && fail "a missing file was accepted"
grep -q 'cannot read missing.csv: No such file or directory' missing.txt || fail "no reason for the missing file"

head -c -30 "$fixture" >cut.csv
"$import" eibi cut.csv >cut.txt 2>&1 && fail "a copy cut short was accepted"
grep -q 'cut.csv looks cut short: it ends inside line' cut.txt || fail "the cut was not reported"
[ ! -e meridan ] || fail "a refused import wrote files"

"$import" eibi "$fixture" >import.txt 2>&1 || fail "the import failed"
cmp -s MERIDAN.INI ini.before || fail "the import changed MERIDAN.INI"
[ -f meridan/dband20.mrd ] && [ -f meridan/dband20.sked ] || fail "no hour 20 files"

"$replay" --serial serial.out "$script" >replay.txt 2>&1 || fail "the replay after the import failed"
echo "import season then replay: ok"
