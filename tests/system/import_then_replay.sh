#!/bin/bash
# meridan-import end to end: a schedule imported in a working directory with MERIDAN.INI,
# then MERIDAN (the replay tool) run there at 14:00 finds the imported labels on its dial and
# by SEARCH; a dry run and a refused file leave the hour files as they were.
set -u
import="$MERIDAN_BIN/meridan-import"
replay="$MERIDAN_BIN/meridan-replay"
[ -x "$import" ] && [ -x "$replay" ] || { echo "skipped: meridan-import or meridan-replay not built"; exit 0; }
fixture="$MERIDAN_SRC/tests/import/fixtures/small.csv"
scenario="$MERIDAN_SRC/tests/scenarios/import_hour14.replay"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.txt; do echo "--- $f"; cat "$f"; done; exit 1; }
export ASAN_OPTIONS=detect_leaks=0
cd "$work" || exit 1

printf 'port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\nA0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n' >MERIDAN.INI
mkdir meridan
printf '7777.000000\t"MINE"\r\n' >meridan/dband14.mrd
"$import" eibi --dry-run --verbose "$fixture" >dry.txt 2>&1 || fail "dry run failed"
[ "$(ls meridan)" = "dband14.mrd" ] || fail "the dry run wrote files"
grep -q 'meridan/dband14.mrd: add 6030.000000 "THALND"' dry.txt || fail "the dry run did not list a change"

"$import" eibi "$fixture" >import.txt 2>&1 || fail "import failed"
[ "$(ls meridan | grep -c '^dband[0-9]*\.mrd$')" = 24 ] || fail "not 24 hour files"
grep -q '^7777.000000	"MINE"' meridan/dband14.mrd || fail "the user's label is gone"
cmp -s meridan/dband14.mrd.orig <(printf '7777.000000\t"MINE"\r\n') || fail "no backup of the user's file"
# The scenario's hour file is what the import writes, less the user's label.
grep -v MINE meridan/dband14.mrd | cmp -s - "$MERIDAN_SRC/tests/scenarios/import_hour14.d/meridan/dband14.mrd" ||
  fail "tests/scenarios/import_hour14.d/meridan/dband14.mrd is no longer what the import writes"

"$replay" --serial serial.out "$scenario" >replay.txt 2>&1 || fail "the replay after the import failed"

printf 'not a schedule\n' >notes
before=$(cat meridan/* | md5sum)
"$import" eibi notes >refused.txt 2>&1 && fail "a non-schedule was accepted"
grep -q 'notes is not a schedule' refused.txt || fail "no refusal message"
[ "$(cat meridan/* | md5sum)" = "$before" ] || fail "a refused import changed the hour files"
echo "import then replay: ok"
