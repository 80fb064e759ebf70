# gqrx as a receiver for the tests, headless: an Xvfb display of its own, a private PulseAudio
# with a null sink, a private HOME with gqrx's configuration, its file I/Q source playing
# samples the test generated, and its remote control on a free port of the test's own.
# Sourced; the test calls gqrx_skip_unless_able, then gqrx_start. Its processes are ended by
# PID when the test exits: their PIDs go to a file, so a gqrx_start run in a subshell ($(...))
# leaves none behind either.

gqrx_work=$(mktemp -d)
gqrx_cleanup() {
  local p pids
  pids=$(cat "$gqrx_work/pids" 2>/dev/null)
  for p in $pids; do kill "$p" 2>/dev/null; done
  for p in $pids; do
    while kill -0 "$p" 2>/dev/null; do sleep 0.1; done
  done
  rm -rf "$gqrx_work"
}
trap gqrx_cleanup EXIT
gqrx_child() { echo "$1" >>"$gqrx_work/pids"; }

gqrx_wait_until() {
  local limit=$(($1 * 10)) i
  shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# gqrx_skip_unless_able: ends the test as skipped, with the reason, where gqrx cannot run.
gqrx_skip_unless_able() {
  local tool
  for tool in gqrx Xvfb pulseaudio pactl python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
  done
  /usr/bin/python3 -c 'import numpy' 2>/dev/null ||
    { echo "skipped: python3-numpy is not installed"; exit 0; }
}

# gqrx_ask COMMAND: one command on the remote control; prints the answer's first line.
gqrx_ask() {
  local line
  exec 7<>"/dev/tcp/127.0.0.1/$gqrx_port" || return 1
  printf '%s\n' "$1" >&7
  IFS= read -r -t 3 line <&7 || { exec 7<&-; return 1; }
  exec 7<&-
  printf '%s\n' "$line"
}

# gqrx_start CENTRE_HZ RATE NOISE_RMS OFFSET_HZ...: generates the samples, starts gqrx on
# them in AM with a 10 kHz filter and the DSP running, and prints the remote control's port
# (also left in gqrx_port). Returns 1 when gqrx does not come up, the reason on the error
# output.
gqrx_start() {
  local centre=$1 rate=$2 noise=$3
  shift 3
  local home="$gqrx_work/home" runtime="$gqrx_work/run" number="$gqrx_work/display" level
  mkdir -p "$home/.config/gqrx" "$runtime"
  chmod 700 "$runtime"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/iq_carriers.py" "$gqrx_work/iq.raw" \
    "$rate" "$noise" "$@" || { echo "the samples could not be generated" >\&2; return 1; }
  gqrx_port=$(free_port)
  cat >"$home/.config/gqrx/default.conf" <<CONF
[General]
configversion=2
crashed=false

[input]
device="file=$gqrx_work/iq.raw,freq=$centre,rate=$rate,repeat=true,throttle=true"
sample_rate=$rate
frequency=$centre

[receiver]
offset=0

[remote_control]
allowed_hosts=127.0.0.1
enabled=true
port=$gqrx_port
CONF
  export HOME="$home" XDG_RUNTIME_DIR="$runtime" PULSE_SERVER="unix:$runtime/pulse.sock"
  # gqrx plays its audio somewhere: a sound server of the test's own with a null sink.
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --load="module-null-sink sink_name=null" \
    --load="module-native-protocol-unix socket=$runtime/pulse.sock auth-anonymous=1" \
    >"$gqrx_work/pulse.log" 2>&1 &
  gqrx_child $!
  gqrx_wait_until 10 pactl info >/dev/null 2>&1 ||
    { echo "no private PulseAudio could be started" >\&2; return 1; }
  : >"$number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number" \
    >"$gqrx_work/xvfb.log" 2>&1 &
  gqrx_child $!
  gqrx_wait_until 10 grep -q '^[0-9]' "$number" || { echo "no Xvfb display" >\&2; return 1; }
  DISPLAY=":$(head -1 "$number")" gqrx >"$gqrx_work/gqrx.log" 2>&1 &
  gqrx_child $!
  gqrx_wait_until 30 gqrx_ask f >/dev/null 2>&1 ||
    { echo "gqrx's remote control did not answer" >\&2; return 1; }
  gqrx_ask "U DSP 1" >/dev/null && gqrx_ask "M AM 10000" >/dev/null ||
    { echo "gqrx took no DSP or mode command" >\&2; return 1; }
  # The level reads -200 until the first samples have gone through.
  level_known() { level=$(gqrx_ask "l STRENGTH") && [ "${level%%.*}" -gt -150 ]; }
  gqrx_wait_until 10 level_known || { echo "gqrx reports no signal level" >\&2; return 1; }
  echo "$gqrx_port"
}
