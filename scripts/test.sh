#!/usr/bin/env bash
# Builds MERIDAN with warnings as errors and the sanitizers and runs every test, then runs
# each fuzz target for a minute. One line per stage; a stage that fails shows its output in full
# (every stage also keeps it in a log file under build-test/).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" socat xvfb xdotool imagemagick x11-utils python3 \
  libhamlib-utils curl clang libclang-rt-14-dev dpkg-dev file lintian desktop-file-utils xfonts-base time \
  chirp gqrx-sdr pulseaudio python3-numpy
build="$src/build-test"
mkdir -p "$build"
# One run of a clone's tests at a time: a second waits for the first to end.
exec 9>"$build/.test-run.lock"
if ! flock -n 9; then
  echo "another scripts/test.sh is running in $build; waiting for it ..."
  flock 9
fi

started=$SECONDS
# stage NAME SUMMARY FILTER COMMAND...: runs the command with its output in build-test/NAME.log
# and prints one line, ended by what SUMMARY (a command reading the log) makes of the log; on
# failure prints the log through FILTER (also reading it on its standard input).
stage() {
  local name=$1 summary=$2 filter=$3 begin=$SECONDS log="$build/$1.log"
  shift 3
  printf '%-9s ... ' "$name"
  if "$@" >"$log" 2>&1 9>&-; then
    printf 'ok (%d s)%s\n' $((SECONDS - begin)) "$($summary <"$log")"
  else
    printf 'FAILED (%d s), output of %s:\n' $((SECONDS - begin)) "$log"
    $filter <"$log"
    exit 1
  fi
}
nothing() { :; }
# ctest's log without the start and the pass of each test that passed: what is left is the
# failures' output and the summary.
without_passed_tests() {
  grep -Ev '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$)' || true
}
tests_passed() { sed -n 's/^.*tests passed, .* out of \([0-9]*\)$/, \1 tests passed/p'; }
# fuzz.sh's table: a row per target with its number of executions.
executions() {
  awk 'NR > 1 { s = s sep $1 " " $2; sep = ", " } END { if (s != "") print ", executions: " s }'
}

stage configure nothing cat cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DMERIDAN_WERROR=ON -DMERIDAN_SANITIZE=ON
stage build nothing cat cmake --build "$build" -j"$(nproc)"
stage ctest tests_passed without_passed_tests \
  bash -c 'cd "$1" && ctest --output-on-failure -j"$(nproc)" --timeout 600' - "$build"
stage fuzz executions cat "$src/scripts/fuzz.sh" "${MERIDAN_FUZZ_SECONDS:-60}"
echo "all tests passed in $((SECONDS - started)) s"
