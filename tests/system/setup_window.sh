#!/bin/bash
# A listener's first start from the desktop menu, in the real window under Xvfb, as a user of
# its own with no usable serial port: the receiver setup opens instead of an error; keys typed
# there choose rigctld's dummy rig at once; the rig follows a bar press; MERIDAN.RIG keeps the
# choice and the next start from the menu uses it. The files are in ~/.local/share/meridan.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool rigctl rigctld python3 import convert compare setpriv
[ "$(id -u)" = 0 ] || { echo "skipped: creating a user of its own needs root"; exit 0; }
command -v useradd >/dev/null || { echo "skipped: no useradd"; exit 0; }
# The user must reach the program through its folders.
for dir in "$MERIDAN_BIN" "$MERIDAN_SRC"; do
  d=$dir
  while [ "$d" != / ]; do
    [ "$(stat -c %A "$d" | cut -c10)" = x ] ||
      { echo "skipped: $d is closed to other users"; exit 0; }
    d=$(dirname "$d")
  done
done
start_display

user="mrdn$$$RANDOM"
useradd --no-create-home --home-dir "$work/home" --shell /bin/sh --user-group "$user" ||
  fail "useradd $user"
remove_user() { userdel "$user" >/dev/null 2>&1; groupdel "$user" >/dev/null 2>&1; }
trap 'cleanup; remove_user' EXIT
chmod 755 "$work"
mkdir "$work/home"
chown "$user:" "$work/home"
files="$work/home/.local/share/meridan"
# The desktop entry's own command line.
exec_line=$(sed -n 's/^Exec=//p' "$MERIDAN_SRC/share/meridan.desktop")
[ -n "$exec_line" ] || fail "no Exec line"
menu_start() {
  setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$work/home" PATH="$MERIDAN_BIN:/usr/bin:/bin" DISPLAY="$DISPLAY" \
    ASAN_OPTIONS=detect_leaks=0 sh -c "cd /; exec $exec_line" >"$work/out$1" 2>"$work/err$1" &
  pid=$!
  children+=("$pid")
  wid=$(timeout 20 xdotool search --sync --name '^MERIDAN$' | head -1)
  [ -n "$wid" ] || fail "no MERIDAN window: $(cat "$work/out$1" "$work/err$1")"
  timeout 10 xdotool windowfocus --sync "$wid" || fail "window takes no focus"
  window_geometry
}
shot() { import -window root "$work/$1.png" || fail "no screenshot"; }
# The screen's title row (text row 2) as shown, and as the replay tool draws the setup's.
title_row() {
  convert "$work/$1.png" -crop "$((640 * scale))x$((16 * scale))+$left+$((top + 16 * scale))" \
    +repage -scale "640x16!" "$work/$2.png" || fail "crop"
}
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
printf 'key F10\npass\nsnap %s\n' "$work/setup_ref.png" >"$work/ref.replay"
(cd "$work" && "$MERIDAN_BIN/meridan-replay" ref.replay >/dev/null 2>&1) || fail "replay"
convert "$work/setup_ref.png" -crop 640x16+0+16 +repage "$work/title_ref.png" || fail "crop"

# No usable serial port: the user's COM1 (/dev/ttyS0) is not theirs, or is not there.
menu_start 1
[ -d "$files" ] || fail "no folder $files"
[ -f "$files/MERIDAN.INI" ] || fail "MERIDAN.INI is not in $files"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/out1")"
shot start
title_row start title_start
same title_start title_ref || fail "the setup screen is not shown"
echo "a menu start with no usable port: the setup screen is open"

start_dummy_rigctld
rig F 5000000

# 3: a network rig; the offered address's port replaced by rigctld's.
xdotool key 3 || fail "key"
sleep 0.3
xdotool key BackSpace BackSpace BackSpace BackSpace || fail "key"
xdotool type --delay 30 "$port" || fail "type"
xdotool key Return || fail "key"
wait_until 10 eval '[ "$(rig f)" = 1130000 ]' || fail "the rig got $(rig f), not the state"
sleep 0.5
shot connected
convert "$work/connected.png" -crop "$((600 * scale))x$((16 * scale))+$((left + 16 * scale))+$((top + 448 * scale))" \
  +repage -format %c histogram:info: | grep -qi 55FF55 || fail "the message line does not say connected"
title_row connected title_connected
same title_connected title_ref && fail "the setup is still shown"

# A bar press tunes the rig.
xdotool mousemove --sync "$(root_x 300)" "$(root_y 100)" click 1 || fail "click"
wait_until 10 eval '[ "$(rig f)" != 1130000 ]' || fail "the rig did not follow the bar"
tuned=$(rig f)
echo "the bar press tuned the rig to $tuned Hz"
grep -qx "rig=2" "$files/MERIDAN.RIG" && grep -qx "rig-file=127.0.0.1:$port" "$files/MERIDAN.RIG" ||
  fail "MERIDAN.RIG does not hold the choice: $(cat "$files/MERIDAN.RIG" 2>&1)"
[ "$(stat -c %U "$files/MERIDAN.RIG")" = "$user" ] || fail "MERIDAN.RIG is not the user's"
exit_with_button

# Started again from the menu: the remembered rig, given the saved frequency; no setup.
rig F 5000000
menu_start 2
wait_until 15 eval '[ "$(rig f)" = "$tuned" ]' || fail "the remembered rig got $(rig f)"
shot again
title_row again title_again
same title_again title_ref && fail "the setup opened although the rig was remembered"
exit_with_button
echo "setup_window: all checks passed"
