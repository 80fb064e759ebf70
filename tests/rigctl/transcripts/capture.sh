#!/bin/bash
# Records what a real client sends to MERIDAN's rigctld port and what it is answered, through
# logging_proxy.py, for the transcripts beside this file (replayed by transcript_test.cpp).
#   MERIDAN_BIN=build capture.sh CLIENT SECONDS TRANSCRIPT
# CLIENT is "grig", "fldigi" or "python3" (Hamlib's Python bindings doing what WSJT-X does
# in its Data mode: PKTUSB with the default passband, then a frequency); it runs against the proxy under the same Xvfb display as
# MERIDAN. By hand only: it is not part of the test run.
set -u
client=$1
seconds=$2
transcript=$(realpath -m "$3")
here=$(dirname "$(realpath "$0")")
bin="$MERIDAN_BIN/meridan"
. "$here/../../system/lib/window_session.sh"
need_tools Xvfb xdotool socat python3 "$client"
[ "$client" = python3 ] && { /usr/bin/python3 -c 'import Hamlib' 2>/dev/null || exit 1; }
start_display 281 300
port=$(free_port)
proxy=$(free_port)
start_program "" --rigctld "$port"
python3 "$here/logging_proxy.py" "$proxy" "$port" "$transcript" &
children+=($!)
sleep 0.5
case $client in
  grig)
    grig -m 2 -r "127.0.0.1:$proxy" >"$work/client.log" 2>&1 &
    ;;
  fldigi)
    mkdir -p "$work/fldigi"
    sed "s/@PORT@/$proxy/" "$here/fldigi_def.xml.in" >"$work/fldigi/fldigi_def.xml"
    fldigi --config-dir "$work/fldigi" >"$work/client.log" 2>&1 &
    ;;
  python3)
    /usr/bin/python3 - "$proxy" >"$work/client.log" 2>&1 <<'PYTHON' &
import sys, Hamlib
Hamlib.rig_set_debug(Hamlib.RIG_DEBUG_NONE)
rig = Hamlib.Rig(2)
rig.set_conf("rig_pathname", "127.0.0.1:" + sys.argv[1])
rig.open()
rig.set_mode(Hamlib.RIG_MODE_PKTUSB, -1)
print(rig.get_mode())
rig.set_freq(Hamlib.RIG_VFO_CURR, 14074000)
print(rig.get_freq())
rig.set_ptt(Hamlib.RIG_VFO_CURR, Hamlib.RIG_PTT_OFF)
rig.close()
PYTHON
    ;;
esac
children+=($!)
sleep "$seconds"
cp "$work/client.log" "$transcript.log" 2>/dev/null  # what the client printed
echo "captured $(grep -c '^>' "$transcript") client lines into $transcript"
