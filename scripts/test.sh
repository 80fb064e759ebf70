#!/usr/bin/env bash
# Builds MERIDAN with warnings as errors and the sanitizers and runs every test, and runs each
# fuzz target for a minute. Stages that do not need each other run side by side: the test build,
# and at a lower priority (so that the test build and then the tests keep the processors they
# ask for) the optimised build the package test packs (build-test/deb-build; the package test
# waits for it) and the fuzz targets' build; ctest starts when the test build is done; on a
# machine of 8 processors or more the fuzz targets run beside it, also at a lower priority, on a
# smaller one after it. One line per stage, in this order, each with the stage's own time; a
# stage that fails shows its output in full and ends the others (every stage also keeps it in a
# log file under build-test/).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" socat xvfb xdotool imagemagick x11-utils python3 \
  libhamlib-utils curl clang libclang-rt-14-dev dpkg-dev file lintian desktop-file-utils xfonts-base time \
  chirp gqrx-sdr pulseaudio python3-numpy lld ninja-build
build="$src/build-test"
mkdir -p "$build"
# Build folders made by this run use Ninja (less overhead than Make's); one made before keeps
# the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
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

# Stages in the background: each in a process group of its own (job control), so that a failure
# or an interrupt ends it with every process it started.
set -m
declare -A group=()
end_stages() {
  local name
  for name in "${!group[@]}"; do
    kill -- -"${group[$name]}" 2>/dev/null
    disown "${group[$name]}" 2>/dev/null
  done
  return 0
}
trap end_stages EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# begin NAME COMMAND...: starts the command with its output in build-test/NAME.log; its status
# and time go to build-test/NAME.status.
begin() {
  local name=$1
  shift
  rm -f "$build/$name.status"
  (
    begin=$SECONDS
    code=0
    "$@" >"$build/$name.log" 2>&1 </dev/null || code=$?
    echo "$code $((SECONDS - begin))" >"$build/$name.status"
  ) 9>&- &
  group[$name]=$!
}
# finish NAME SUMMARY FILTER: waits for the stage and prints its line as `stage` does.
finish() {
  local name=$1 summary=$2 filter=$3 log="$build/$1.log" code=1 seconds=0
  printf '%-9s ... ' "$name"
  wait "${group[$name]}" || true
  unset "group[$name]"
  [ -f "$build/$name.status" ] && read -r code seconds <"$build/$name.status"
  if [ "$code" = 0 ]; then
    printf 'ok (%d s)%s\n' "$seconds" "$($summary <"$log")"
  else
    printf 'FAILED (%d s), output of %s:\n' "$seconds" "$log"
    $filter <"$log"
    exit 1
  fi
}

# The test build's debug information is the line tables alone (-g1): the sanitizers' reports
# still name each frame's function, file and line, and it compiles and links faster; lld links
# faster than the default linker.
stage configure nothing cat cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DMERIDAN_WERROR=ON -DMERIDAN_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DMERIDAN_LINKER=lld
begin build cmake --build "$build" -j"$(nproc)"
begin package nice -n 10 bash "$src/tests/system/lib/package_build.sh" "$src" "$build/deb-build" \
  "$(nproc)"
begin fuzzbuild nice -n 10 "$src/scripts/fuzz.sh" --build
finish build nothing cat
# Most of the system tests' time is spent waiting on the programs they drive, so ctest runs
# three tests a processor.
begin ctest bash -c 'cd "$1" && ctest --output-on-failure -j"$(($(nproc) * 3))" --timeout 600' - \
  "$build"
finish package nothing cat
finish fuzzbuild nothing cat
fuzz=("$src/scripts/fuzz.sh" "${MERIDAN_FUZZ_SECONDS:-60}")
if [ "$(nproc)" -ge 8 ]; then
  begin fuzz env MERIDAN_FUZZ_NICE=10 "${fuzz[@]}"
fi
finish ctest tests_passed without_passed_tests
[ "$(nproc)" -ge 8 ] || begin fuzz "${fuzz[@]}"
finish fuzz executions cat
echo "all tests passed in $((SECONDS - started)) s"
