#!/usr/bin/env bash
# Save DB and the MERIDAN.INI write at EXIT on a full disk, on a read-only directory, and on
# files the user may not read or write: the old files stay whole, Save DB says so on the
# message line and EXIT on the error output, and nothing is left behind.
# Needs root for the mounts (in a private mount namespace) and setpriv for the user case;
# prints "skipped" and passes where that is impossible.
set -u
replay="$MERIDAN_BIN/meridan-replay"
. "$(dirname "$0")/lib/fault_namespace.sh"

old_ini=$'port=COM1\r\nD2\r\nF01423050\r\n'
old_hour=$'100.000000\t"OLD"\r\n'
# Save DB at 14:00, then EXIT; the message line must name the hour file.
cat >"$work/script.replay" <<'SCRIPT'
clock 14:00:00
pass
click left 300 367
pass
expect-text 29 3 Could not update meridan/dband14.mrd.
click left 568 420
pass
SCRIPT

populate() {
  mkdir -p "$1/meridan"
  printf '%s' "$old_ini" >"$1/MERIDAN.INI"
  printf '%s' "$old_hour" >"$1/meridan/dband14.mrd"
  # A common file big enough that the new hour file cannot fit in what is left.
  for ((i = 0; i < 3000; i++)); do printf '%d.5 "STATION"\n' $((20000 + i)); done >"$1/cmnband.mrd"
}

# Runs the script in directory $1 (through the command after the case name $2, if one is
# given) and checks the files and the messages.
run_and_check() {
  local dir=$1 case=$2
  shift 2
  rm -f "$work/out/"*
  (cd "$dir" && "$@" "$replay" --serial "$work/out/serial.out" "$work/script.replay" \
    >"$work/out/stdout.txt" 2>"$work/out/stderr.txt")
  local status=$?
  [ "$status" = 0 ] || say_fail "$case" "exit status $status: $(cat "$work/out/stderr.txt")"
  [ "$(cat "$dir/MERIDAN.INI")" = "$(printf '%s' "$old_ini")" ] ||
    say_fail "$case" "MERIDAN.INI changed"
  [ "$(cat "$dir/meridan/dband14.mrd")" = "$(printf '%s' "$old_hour")" ] ||
    say_fail "$case" "the hour file changed"
  grep -qF "MERIDAN.INI could not be written" "$work/out/stderr.txt" ||
    say_fail "$case" "no message about MERIDAN.INI at EXIT"
  local left
  left=$(find "$dir" -name '*.tmp*' | wc -l)
  [ "$left" = 0 ] || say_fail "$case" "$left temporary files left"
  echo "$case: error output: $(tr "\n" " " <"$work/out/stderr.txt" | head -c 160)"
}

if mkdir -p "$work/disk" && mount -t tmpfs -o size=256k tmpfs "$work/disk" 2>/dev/null; then
  # Disk full: every free block taken before the program starts.
  populate "$work/disk"
  dd if=/dev/zero of="$work/disk/fill" bs=4k 2>/dev/null
  run_and_check "$work/disk" "disk full"
  umount "$work/disk"

  # Read-only directory: the same files on a file system mounted read-only.
  mount -t tmpfs -o size=1m tmpfs "$work/disk"
  populate "$work/disk"
  mount -o remount,ro "$work/disk"
  run_and_check "$work/disk" "read-only"
  umount "$work/disk"
else
  echo "skipped: disk full and read-only (cannot mount tmpfs)"
fi

# Files the user may not write, or not even read, in a directory the user may write: they
# are not replaced behind the user's back. Root ignores file modes, so these run as nobody.
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
  for mode in 444 000; do
    user="$work/user$mode"
    populate "$user"
    chmod "$mode" "$user/MERIDAN.INI" "$user/meridan/dband14.mrd"
    chown -R nobody "$user"
    run_and_check "$user" "files of mode $mode" "${as_nobody[@]}"
  done
  # Unreadable: start-up could neither read nor create MERIDAN.INI, and said so.
  grep -qF "Could not find or create MERIDAN.INI" "$work/out/stderr.txt" ||
    say_fail "files of mode 000" "no start-up message"
else
  echo "skipped: protected files (needs root and setpriv to act as another user)"
fi

exit $fail
