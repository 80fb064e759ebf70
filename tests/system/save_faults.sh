#!/usr/bin/env bash
# Save DB into a data directory that cannot be written, and the first start on a full disk:
# the old hour file stays byte for byte and the message line gives the system's reason; a
# settings file that cannot be created is reported and leaves no empty file behind.
# Needs root for the mount (in a private mount namespace) and setpriv to act as another user;
# prints "skipped" and passes where that is impossible.
set -u
replay="$MERIDAN_BIN/meridan-replay"
. "$(dirname "$0")/lib/fault_namespace.sh"
# run DIR SCRIPT [COMMAND...]: the replay in DIR, its output in $work/out.
run() {
  local dir=$1 script=$2
  shift 2
  (cd "$dir" && "$@" "$replay" --serial "$work/out/serial.out" "$script" \
    >"$work/out/stdout.txt" 2>"$work/out/stderr.txt")
}

old_hour=$'100.000000\t"OLD"\r\n'
# Dial Mark and Save DB at 14:00: the message must give the reason.
save_script() {
  cat >"$work/save.replay" <<SCRIPT
clock 14:00:00
pass
type NEW
click left 300 352
pass
click left 300 367
pass
expect-text 29 3 Could not update meridan/dband14.mrd. $1.
expect-pixel 17 452 4
SCRIPT
}
check_hour_file() {
  cmp -s <(printf '%s' "$old_hour") "$1/meridan/dband14.mrd" || say_fail "$2" "the hour file changed"
  [ "$(ls -A "$1/meridan")" = dband14.mrd ] || say_fail "$2" "left in meridan/: $(ls -A "$1/meridan")"
}

# The data directory may not be written by the user (root ignores modes: run as nobody).
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  user="$work/user"
  mkdir -p "$user/meridan"
  printf '%s' "$old_hour" >"$user/meridan/dband14.mrd"
  chown -R nobody "$user"
  chmod 555 "$user/meridan"
  save_script "Permission denied"
  run "$user" "$work/save.replay" setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- ||
    say_fail "unwritable data directory" "$(cat "$work/out/stderr.txt")"
  check_hour_file "$user" "unwritable data directory"
  echo "unwritable data directory: old file kept, the reason shown"
else
  echo "skipped: unwritable data directory (needs root and setpriv to act as another user)"
fi

if mkdir -p "$work/disk" && mount -t tmpfs -o size=256k tmpfs "$work/disk" 2>/dev/null; then
  # Read-only: the same on a file system mounted read-only.
  mkdir -p "$work/disk/meridan"
  printf '%s' "$old_hour" >"$work/disk/meridan/dband14.mrd"
  mount -o remount,ro "$work/disk"
  save_script "Read-only file system"
  run "$work/disk" "$work/save.replay" || say_fail "read-only" "$(cat "$work/out/stderr.txt")"
  check_hour_file "$work/disk" "read-only"
  umount "$work/disk"
  echo "read-only data directory: old file kept, the reason shown"

  # Disk full and no MERIDAN.INI: the start-up message, and no empty file left.
  mount -t tmpfs -o size=256k tmpfs "$work/disk"
  dd if=/dev/zero of="$work/disk/fill" bs=4k 2>/dev/null
  printf 'start\npass\n' >"$work/start.replay"
  run "$work/disk" "$work/start.replay" || say_fail "disk full" "$(cat "$work/out/stderr.txt")"
  grep -qF "Could not find or create MERIDAN.INI" "$work/out/stderr.txt" ||
    say_fail "disk full" "no message: $(cat "$work/out/stderr.txt")"
  [ "$(ls -A "$work/disk")" = fill ] || say_fail "disk full" "left: $(ls -A "$work/disk")"
  umount "$work/disk"
  echo "disk full, no MERIDAN.INI: reported, nothing left"
else
  echo "skipped: read-only and disk full (cannot mount tmpfs)"
fi
exit $fail
