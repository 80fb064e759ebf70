#!/bin/bash
# Files the user may not read, and links another user planted in a shared (sticky) directory:
# a MERIDAN.INI of mode 200 is never replaced, a MERIDAN.RIG that cannot be read stops the
# start, and neither the program nor meridan-import writes through another user's link named
# like the data folder or reads MERIDAN.INI through one.
# Root ignores file modes, so as root the runs are made as a user of their own, and the links
# planted by a second one; both are made here and removed at the end. As another user the
# cases that need a second user are skipped, and say so.
set -u
replay="$MERIDAN_BIN/meridan-replay"
import="$MERIDAN_BIN/meridan-import"
desktop="$MERIDAN_BIN/meridan"
season="$MERIDAN_SRC/tests/import/fixtures/season.csv"
work=$(mktemp -d)
chmod 755 "$work"
mkdir -m 777 "$work/out"  # the serial bytes, whoever runs
victim_user=
planter_user=
cleanup() {
  [ -n "$victim_user" ] && userdel "$victim_user" 2>/dev/null
  [ -n "$planter_user" ] && userdel "$planter_user" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
say_fail() {
  echo "FAIL ($1): $2"
  failed=1
}
export ASAN_OPTIONS=detect_leaks=0
unset DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work"

as_victim=()
as_planter=()
if [ "$(id -u)" = 0 ]; then
  if ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null; then
    echo "skipped: running as root needs useradd and setpriv to act as other users"
    exit 0
  fi
  victim_user="mv$$-${RANDOM}"
  planter_user="mp$$-${RANDOM}"
  useradd --no-create-home --user-group --shell /usr/sbin/nologin "$victim_user" ||
    { echo "skipped: useradd failed"; victim_user=; exit 0; }
  useradd --no-create-home --user-group --shell /usr/sbin/nologin "$planter_user" ||
    { echo "skipped: useradd failed"; planter_user=; exit 0; }
  as_victim=(setpriv --reuid="$victim_user" --regid="$victim_user" --clear-groups --)
  as_planter=(setpriv --reuid="$planter_user" --regid="$planter_user" --clear-groups --)
fi
# victim DIR COMMAND...: the command as the victim in DIR, its output in $work/out.txt and
# $work/err.txt; its status is returned.
victim() {
  local dir=$1
  shift
  (cd "$dir" && "${as_victim[@]}" "$@" >"$work/out.txt" 2>"$work/err.txt")
}
# A folder of the victim's own.
victim_dir() {
  mkdir -p "$1"
  [ -n "$victim_user" ] && chown "$victim_user:$victim_user" "$1"
  chmod 755 "$1"
}
# A shared folder anyone may add entries to, as /tmp.
shared_dir() {
  mkdir -p "$1"
  chmod 1777 "$1"
}
as_victim_write() {  # FILE TEXT: a file the victim made
  "${as_victim[@]}" bash -c 'printf "%s" "$2" >"$1"' - "$1" "$2"
}

# ---- 1. MERIDAN.INI the user may write but not read: never replaced, the built-in lines.
old_ini=$'port=COM3\nbaud=9600\ndatapath=c:\\mine\ntimeshift=2\nA1\nB2\nC002\nD2\nE1\nF00594903\nG1\nI0\n'
victim_dir "$work/one"
as_victim_write "$work/one/MERIDAN.INI" "$old_ini"
chmod 200 "$work/one/MERIDAN.INI"
# Nothing was read: the built-in settings, and the bandwidth group keeps INTER (B1).
cat >"$work/one.replay" <<'SCRIPT'
clock 14:00:00
start
expect-serial H1A0B0D4F00113000G0I0D5
pass
expect-serial F00113000G0A0H1A0B0D5F00113000G0I0D4B1
click left 568 420
pass
SCRIPT
victim "$work/one" "$replay" --serial "$work/out/serial.out" "$work/one.replay" ||
  say_fail "unreadable MERIDAN.INI" "replay failed: $(cat "$work/out.txt" "$work/err.txt")"
expected=$'MERIDAN.INI: Permission denied.\nCould not find or create MERIDAN.INI\nProgram using internal default settings.'
[ "$(head -c ${#expected} "$work/err.txt")" = "$expected" ] ||
  say_fail "unreadable MERIDAN.INI" "error output: $(cat "$work/err.txt")"
grep -qF "MERIDAN.INI could not be written; the settings of this run are not saved." "$work/err.txt" ||
  say_fail "unreadable MERIDAN.INI" "EXIT did not say the settings are not saved"
[ "$(stat -c %a "$work/one/MERIDAN.INI")" = 200 ] || say_fail "unreadable MERIDAN.INI" "mode changed"
chmod 600 "$work/one/MERIDAN.INI"
[ "$(cat "$work/one/MERIDAN.INI"; echo .)" = "$old_ini." ] ||
  say_fail "unreadable MERIDAN.INI" "replaced with: $(cat "$work/one/MERIDAN.INI")"
[ "$(ls -A "$work/one")" = MERIDAN.INI ] || say_fail "unreadable MERIDAN.INI" "left: $(ls -A "$work/one")"
[ $failed = 0 ] && echo "MERIDAN.INI of mode 200: left as it was; $(head -1 "$work/err.txt")"

# ---- An hour file the user may write but not read: Save DB does not put the labels of this
# run in place of the ones it holds.
victim_dir "$work/hour"
victim_dir "$work/hour/meridan"
old_hour=$'5950.000000\t"OLD"\r\n'
as_victim_write "$work/hour/meridan/dband14.mrd" "$old_hour"
chmod 200 "$work/hour/meridan/dband14.mrd"
cat >"$work/hour.replay" <<'SCRIPT'
clock 14:00:00
pass
type NEW
click left 300 352
pass
click left 300 367
pass
expect-text 29 3 Could not update meridan/dband14.mrd. Permission denied.
SCRIPT
victim "$work/hour" "$replay" --serial "$work/out/serial.out" "$work/hour.replay" ||
  say_fail "unreadable hour file" "$(cat "$work/out.txt" "$work/err.txt")"
chmod 600 "$work/hour/meridan/dband14.mrd"
[ "$(cat "$work/hour/meridan/dband14.mrd"; echo .)" = "$old_hour." ] ||
  say_fail "unreadable hour file" "replaced with: $(cat "$work/hour/meridan/dband14.mrd")"
[ $failed = 0 ] && echo "hour file of mode 200: Save DB leaves it as it was"

# ---- 2. A MERIDAN.RIG that cannot be read stops the start with status 1 and the reason.
# ./COM1 is a plain file, so a start that went on with the serial line could reach no device.
rig_start() {  # NAME DIR REASON
  local name=$1 dir=$2 reason=$3
  [ -x "$desktop" ] || { echo "skipped: $desktop not built"; return; }
  victim "$dir" timeout 20 "$desktop"
  local status=$?
  [ "$status" = 1 ] || say_fail "$name" "exit status $status, expected 1"
  grep -qxF "MERIDAN.RIG cannot be read: $reason. Delete it or give --rig." "$work/out.txt" ||
    say_fail "$name" "output: $(cat "$work/out.txt" "$work/err.txt")"
  [ ! -s "$dir/COM1" ] || say_fail "$name" "the serial line was written"
  [ $failed = 0 ] && echo "$name: $(head -1 "$work/out.txt")"
}
victim_dir "$work/two"
as_victim_write "$work/two/COM1" ""
as_victim_write "$work/two/MERIDAN.RIG" $'rig=1\n'
chmod 000 "$work/two/MERIDAN.RIG"
rig_start "MERIDAN.RIG of mode 000" "$work/two" "Permission denied"

if [ -z "$planter_user" ]; then
  echo "skipped: links of another user (needs root to make a second user)"
  exit $failed
fi

# ---- The victim works in a shared folder where another user plants links.
shared_dir "$work/shared"
victim_dir "$work/home"
as_victim_write "$work/home/.profile" $'echo hello\n'
as_victim_write "$work/home/rig.txt" $'rig=1\n'
as_victim_write "$work/shared/COM1" ""
as_victim_write "$work/shared/MERIDAN.INI" $'datapath=c:\\meridan\n'
"${as_planter[@]}" ln -s "$work/home/rig.txt" "$work/shared/MERIDAN.RIG"
rig_start "MERIDAN.RIG as another user's link" "$work/shared" "It is a link of another user"
rm -f "$work/shared/MERIDAN.RIG"

# ---- 3. Another user's link named like the data folder, into the victim's home.
"${as_planter[@]}" ln -s "$work/home" "$work/shared/meridan"
cat >"$work/three.replay" <<'SCRIPT'
clock 14:00:00
pass
type NEW
click left 300 352
pass
click left 300 367
pass
expect-text 29 3 Could not update meridan/dband14.mrd. Its folder is another user's link.
SCRIPT
victim "$work/shared" "$replay" --serial "$work/out/serial.out" "$work/three.replay" ||
  say_fail "data folder link, Save DB" "$(cat "$work/out.txt" "$work/err.txt")"
cp "$season" "$work/season.csv"
chmod 644 "$work/season.csv"
victim "$work/shared" "$import" eibi "$work/season.csv"
status=$?
[ "$status" = 1 ] || say_fail "data folder link, import" "exit status $status, expected 1"
grep -qxF "meridan-import: the data directory meridan is another user's link. Nothing was written." \
  "$work/err.txt" || say_fail "data folder link, import" "$(cat "$work/err.txt")"
[ "$(ls -A "$work/home" | tr '\n' ' ')" = ".profile rig.txt " ] ||
  say_fail "data folder link" "written into the victim's home: $(ls -A "$work/home")"
[ $failed = 0 ] && echo "data folder as another user's link: Save DB and the import write nothing through it"

# ---- The importer reads MERIDAN.INI as the program does: not through another user's link.
shared_dir "$work/shared2"
mkdir -m 755 "$work/planter"
chown "$planter_user" "$work/planter"
"${as_planter[@]}" bash -c 'printf "datapath=%s\n" "$1" >"$2"; chmod 644 "$2"' - "$work/home" \
  "$work/planter/planted.ini"
"${as_planter[@]}" ln -s "$work/planter/planted.ini" "$work/shared2/MERIDAN.INI"
victim "$work/shared2" "$import" eibi "$work/season.csv"
status=$?
[ "$status" = 1 ] || say_fail "importer's MERIDAN.INI link" "exit status $status, expected 1"
grep -qxF "meridan-import: cannot read MERIDAN.INI: It is a link of another user. Its data path is unknown, so nothing was written." \
  "$work/err.txt" || say_fail "importer's MERIDAN.INI link" "$(cat "$work/out.txt" "$work/err.txt")"
[ "$(ls -A "$work/home" | tr '\n' ' ')" = ".profile rig.txt " ] ||
  say_fail "importer's MERIDAN.INI link" "imported into: $(ls -A "$work/home")"
[ $failed = 0 ] && echo "importer's MERIDAN.INI as another user's link: refused"
exit $failed
