#!/bin/bash
# The station list's window of the real program under Xvfb, with rigctld's dummy rig as the
# receiver: F2 opens a second window, the list's cursor row follows a frequency set by a client
# on --rigctld, a click on a row reaches the rig, and MERIDAN.LST keeps the window's state.
# Prints the idle wake-ups and resident memory with the list closed and open.
set -u
bin="$MERIDAN_BIN/meridan"
. "$(dirname "$0")/lib/window_session.sh"
need_tools Xvfb xdotool socat rigctl rigctld python3 import convert
start_display

# Every hour's database is the imported hour 14 of the scenarios, so the list holds it whatever
# the hour of the run.
mkdir "$run/meridan"
fixture="$(dirname "$0")/../scenarios/station_list.d/meridan"
for h in $(seq 0 23); do
  cp "$fixture/dband14.mrd" "$run/meridan/dband$h.mrd"
  cp "$fixture/dband14.sked" "$run/meridan/dband$h.sked"
done

start_dummy_rigctld
ours=$(free_port)
client() { timeout 10 rigctl -m 2 -r "127.0.0.1:$ours" "$@" 2>/dev/null; }

start_program "" --rig 2 --rig-file "127.0.0.1:$port" --rigctld "$ours"
main_wid=$wid
wait_until 10 eval '[ "$(rig f)" = 1130000 ]' || fail "the rig is on $(rig f), not 1130000"

# Wake-ups (voluntary context switches) and resident memory over 5 idle seconds.
idle() {
  local before after
  before=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status")
  sleep 5
  after=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status")
  echo "$1: $((after - before)) wake-ups in 5 s, resident $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status") kB"
}
# The pointer rests on the screen's top left corner, where the list's window does not open.
xdotool mousemove --sync "$(root_x 4)" "$(root_y 4)"
sleep 1
idle "idle, list closed"

xdotool key F2 || fail "key F2"
list_wid=$(timeout 20 xdotool search --sync --name 'On the air$' | head -1)
[ -n "$list_wid" ] || fail "F2 opened no list window"
[ "$(xdotool search --name '^MERIDAN' | sort -u | wc -l)" -ge 2 ] || fail "not two windows"
[ "$(xdotool getwindowname "$list_wid")" = "MERIDAN — On the air" ] ||
  fail "the list's window is called '$(xdotool getwindowname "$list_wid")'"

# The list window's placement, as window_geometry finds the screen's.
list_geometry() { read -r list_scale list_left list_top < <(screen_placement "$list_wid"); }
list_x() { echo $((list_left + $1 * list_scale + list_scale / 2)); }
list_y() { echo $((list_top + $1 * list_scale + list_scale / 2)); }
list_pixel() {
  import -window root "$work/list.png" || fail "no screenshot"
  convert "$work/list.png" -format "%[hex:p{$(list_x "$1"),$(list_y "$2")}]" info: | cut -c1-6
}
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended"
xdotool getwindowgeometry "$list_wid" >/dev/null 2>&1 || fail "the list's window went away"
list_geometry

# A client on --rigctld sets 6100 kHz: the rig gets it and the cursor row is 6100 VOK's (the
# tenth row, on line 12 of the list).
client F 6100000 >/dev/null
wait_until 10 eval '[ "$(rig f)" = 6100000 ]' || fail "the client's F did not reach the rig"
wait_until 10 eval '[ "$(list_pixel 20 184)" = 0000AA ]' ||
  fail "the cursor row is not on 6100 (pixel $(list_pixel 20 184))"
[ "$(list_pixel 20 40)" = 000000 ] || fail "the first row is still marked"

# The rig's own knob (its frequency set on rigctld's dummy rig directly): MERIDAN follows it, and
# the cursor row goes to 7205 OMDRMN (line 14).
rig F 7205000 >/dev/null
wait_until 10 eval '[ "$(list_pixel 20 216)" = 0000AA ]' ||
  fail "the cursor row did not follow the rig to 7205 (pixel $(list_pixel 20 216))"

# A click on the first row (5950 RTI) tunes there: the rig follows.
xdotool mousemove --sync "$(list_x 300)" "$(list_y 40)" click 1 || fail "click in the list"
wait_until 10 eval '[ "$(rig f)" = 5950000 ]' || fail "the click did not reach the rig: $(rig f)"
[ "$(client f)" = 5950000 ] || fail "MERIDAN is not on 5950 kHz"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

xdotool mousemove --sync "$(list_x 630)" "$(list_y 470)"
sleep 1
idle "idle, list open"

# F2 in the list closes it; its state goes to MERIDAN.LST, MERIDAN.INI is left without it.
xdotool key F2 || fail "key F2 in the list"
wait_until 10 eval '! xdotool search --name "On the air$" >/dev/null' || fail "the list stayed open"
grep -q '^open=0' "$run/MERIDAN.LST" || fail "MERIDAN.LST: $(cat "$run/MERIDAN.LST")"
grep -q '^width=' "$run/MERIDAN.LST" || fail "no size in MERIDAN.LST"
timeout 10 xdotool windowfocus --sync "$main_wid" || fail "window takes no focus"
exit_with_button
grep -qi 'open\|width' "$run/MERIDAN.INI" && fail "MERIDAN.INI holds the list's state"
echo "ok"
