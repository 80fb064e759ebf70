#!/usr/bin/env bash
# Runs one replay scenario in a fresh directory.
#   run_scenario.sh REPLAY SCRIPT WORKDIR
# SCRIPT.d/ (if present) is copied into the directory first. Lines "#! args ..." give extra
# options for the tool, "#! status N" the expected exit status (default 0), "#! file-size-limit
# KB" a limit on the size of every file written (a disk that fills up). SCRIPT.check
# (if present) runs afterwards in the directory, with the tool's output in stdout.txt and
# stderr.txt and the serial bytes in serial.out; it runs under "bash -e", so every line of it
# is an assertion and the first one that fails fails the test.
set -u
replay=$1
script=$2
work=$3
base=${script%.replay}
rm -rf "$work"
mkdir -p "$work"
if [ -d "$base.d" ]; then cp -a "$base.d/." "$work/"; fi
args=$(sed -n 's/^#! args //p' "$script")
want=$(sed -n 's/^#! status //p' "$script")
want=${want:-0}
limit=$(sed -n 's/^#! file-size-limit //p' "$script")
limit=${limit:-unlimited}
cd "$work" || exit 1
# shellcheck disable=SC2086
(
  trap '' XFSZ
  ulimit -f "$limit"
  exec "$replay" --serial serial.out $args "$script"
) >stdout.txt 2>stderr.txt
status=$?
if [ "$status" != "$want" ]; then
  echo "exit status $status, expected $want"
  echo "--- stdout"; cat stdout.txt
  echo "--- stderr"; cat stderr.txt
  exit 1
fi
if [ -f "$base.check" ]; then
  if ! bash -e "$base.check"; then
    echo "check $base.check failed"
    echo "--- stdout"; cat stdout.txt
    echo "--- stderr"; cat stderr.txt
    exit 1
  fi
fi
exit 0
