#!/bin/bash
# meridan-import against input an attacker or an unlucky user gives it: a MERIDAN.INI it may
# not read (it must refuse and leave the file byte for byte as it was, never write it), a
# 1 GB sparse file, /dev/zero, an endless FIFO and one no one writes to (each refused with a
# clear message, in bounded memory). Prints the peak resident memory of each run.
set -u
import="$MERIDAN_BIN/meridan-import"
[ -x "$import" ] || { echo "skipped: meridan-import not built"; exit 0; }
fixture="$MERIDAN_SRC/tests/import/fixtures/season.csv"
work=$(mktemp -d)
writer=
cleanup() {
  [ -n "$writer" ] && kill "$writer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.txt; do echo "--- $f"; cat "$f"; done; exit 1; }
export ASAN_OPTIONS=detect_leaks=0
cd "$work" || exit 1
chmod 755 "$work"
cp "$fixture" season.csv
chmod 644 season.csv

# --- An unreadable MERIDAN.INI. Root reads any file, so as root the import runs as nobody.
printf 'port=COM3\nbaud=9600\ndatapath=c:\\mine\ntimeshift=2\nA1\nB1\nC002\nD2\nE1\nF00594903\nG1\nI0\n' >MERIDAN.INI
cp -p MERIDAN.INI ini.before
chmod 000 MERIDAN.INI
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "skipped: setpriv missing"; exit 0; }
  chmod 777 "$work"  # so that only the refusal keeps nobody from writing here
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" "$import" eibi season.csv >ini.txt 2>&1 && fail "the import ran without reading MERIDAN.INI"
grep -q 'cannot read MERIDAN.INI: Permission denied. Its data path is unknown, so nothing was written.' ini.txt ||
  fail "no reason given for the unreadable MERIDAN.INI"
[ "$(stat -c %a MERIDAN.INI)" = 0 ] || fail "MERIDAN.INI's mode changed"
chmod 644 MERIDAN.INI
cmp -s MERIDAN.INI ini.before || fail "MERIDAN.INI was changed"
[ ! -e meridan ] && [ ! -e mine ] || fail "the import wrote hour files"
chmod 755 "$work"
rm -f MERIDAN.INI

# --- Giant and endless input: refused, memory bounded. The peak of a run that reads the
# 32 MB the reader allows, under the sanitizers, stays well below 300 MB; reading 1 GB
# would take over 1000 MB.
limit_kb=300000
peak() { sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$1"; }
measure() {  # NAME FILE [MESSAGE]
  local name=$1 file=$2 message=$3
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v -o "$name.time" "$import" eibi "$file" >"$name.txt" 2>&1
  else
    "$import" eibi "$file" >"$name.txt" 2>&1
  fi
  local status=$?
  [ "$status" = 1 ] || fail "$name: exit status $status, expected 1"
  grep -q "$message" "$name.txt" || fail "$name: no clear message"
  [ ! -e meridan ] || fail "$name: hour files written"
  if [ -f "$name.time" ]; then
    local kb
    kb=$(peak "$name.time")
    echo "$name: peak resident memory $kb KB"
    [ "$kb" -lt "$limit_kb" ] || fail "$name: $kb KB of memory"
  fi
}

truncate -s 1G sparse.csv
measure sparse sparse.csv 'cannot read sparse.csv: line 1 is longer than 4096 bytes, which no schedule has. Nothing was written.'
measure zero /dev/zero "cannot read /dev/zero: it is a device, not a file. Nothing was written."

mkfifo endless.csv
yes '5950;1400-1500;;CUB;R Havana Cuba;S;CAm;;1;;' >endless.csv 2>/dev/null &
writer=$!
measure fifo endless.csv 'cannot read endless.csv: it is larger than 32 MB, which no schedule is'
kill "$writer" 2>/dev/null
writer=
# A FIFO no one writes to does not hold the import: it reads as an empty file.
mkfifo silent.csv
timeout 60 "$import" eibi silent.csv >silent.txt 2>&1
[ $? = 1 ] || fail "a FIFO without a writer was not refused at once"
grep -q 'silent.csv is not a schedule' silent.txt || fail "silent FIFO: no clear message"
echo "import hostile input: ok"
