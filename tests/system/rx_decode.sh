#!/bin/bash
# meridan-rx: the link to its pty, the decoding of a command stream, re-sent settings on one
# line, a clean end on SIGTERM.
set -u
rx="$MERIDAN_BIN/meridan-rx"
[ -x "$rx" ] || { echo "skipped: $rx not built"; exit 0; }
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$work/out"; exit 1; }

cd "$work"
ASAN_OPTIONS=detect_leaks=0 "$rx" RIG >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 50); do [ -L RIG ] && break; sleep 0.1; done
[ -L RIG ] || fail "no link RIG made"

# Commands follow each other with nothing between them, split across writes at any point;
# a stray byte and a command cut short by the next letter are reported, not fatal.
printf 'H1A0B0D4F00113000G0I0D5' >RIG
printf 'F005' >RIG
printf '94903D2B2A1G2C007E1x' >RIG
printf 'F12D6' >RIG
expected='RIG → /dev/pts/
H1 → remote On
A0 → attenuator Off
B0 → bandwidth WIDE
D4 → mode AM
F00113000 → 1130.00 kHz
G0 → AGC Slow
I0 → setting I 0
D5 → mode FM
F00594903 → 5949.03 kHz
D2 → mode USB
B2 → bandwidth NARROW
A1 → attenuator On
G2 → AGC Off
C007 → channel 7 selected
E1 → settings stored in channel 7
? '"'"'x'"'"' ignored
F12 → incomplete, ignored
D6 → mode FAX'
lines=$(printf '%s\n' "$expected" | wc -l)
for _ in $(seq 50); do [ "$(wc -l <out)" -ge "$lines" ] && break; sleep 0.1; done
got=$(sed '1s|/dev/pts/[0-9]*.*|/dev/pts/|' out)
[ "$got" = "$expected" ] || { diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got"); fail "decoded lines differ"; }

# Settings re-sent with the values they have are not decoded again: they share one short line,
# ended by the next command that changes something, or by a quiet line; a long run wraps.
printf 'D6B2A1D5' >RIG
repeats="$(printf 'A1%.0s' $(seq 25))"
printf '%s' "$repeats" >RIG
expected_tail="= D6 B2 A1 (unchanged)
D5 → mode FM
= $(printf 'A1 %.0s' $(seq 19))A1 (unchanged)
= A1 A1 A1 A1 A1 (unchanged)"
total=$((lines + 4))
for _ in $(seq 50); do [ "$(wc -l <out)" -ge "$total" ] && break; sleep 0.1; done
got=$(tail -n +$((lines + 1)) out)
[ "$got" = "$expected_tail" ] ||
  { diff <(printf '%s\n' "$expected_tail") <(printf '%s\n' "$got"); fail "re-sent settings shown wrong"; }

kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after SIGTERM"
wait "$pid"; status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
[ -e RIG ] || [ -L RIG ] && fail "link RIG left behind"

# An existing file that is not a link is never replaced.
echo keep >COM1
ASAN_OPTIONS=detect_leaks=0 timeout 5 "$rx" >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 1 ] || fail "exit status $status with a plain file COM1"
[ "$(cat COM1)" = keep ] || fail "plain file COM1 changed"
echo "rx_decode: all checks passed"
