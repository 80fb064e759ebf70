#!/usr/bin/env bash
# Builds every libFuzzer target and runs them all in parallel for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 60 seconds per target)
#   scripts/fuzz.sh --build       (the targets built, none run)
# Environment: MERIDAN_FUZZ_BUILD = build directory (default build-fuzz in the source tree),
# CXX = a clang++ (default clang++), MERIDAN_FUZZ_NICE = the niceness the targets run at
# (default 0; scripts/test.sh runs them beside the tests at 10). The seed corpus in
# tests/fuzz/corpus/<target>/ is only read; new inputs and any crash, leak or time-out artifact
# go to the build directory's fuzz-run/<target>/, with the target's log in log.txt there. Exit
# status 0 when no target found anything.
set -u
seconds=${1:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${MERIDAN_FUZZ_BUILD:-$src/build-fuzz}
cxx=${CXX:-clang++}

# Configured every time (it is quick), so a fuzz target added since the last run is known
# before it is asked for by name.
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Line tables alone for the reports (file, line and function of each frame); lld, where it
  # is installed, links.
  linker=()
  command -v ld.lld >/dev/null && linker=(-DMERIDAN_LINKER=lld)
  cmake -S "$src" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" "${linker[@]}" \
    -DMERIDAN_FUZZ=ON -DMERIDAN_SANITIZE=ON -DMERIDAN_SDL=OFF -DMERIDAN_TESTS=OFF >/dev/null ||
    exit 1
else
  cmake "$build" >/dev/null || exit 1
fi
targets=()
for source in "$src"/tests/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1 || {
  cat "$build/fuzz-build.log"
  exit 1
}

[ "$seconds" = --build ] && exit 0

# Longest input per target: the parsers see lines of under 80 characters, so a few kB covers
# every state while keeping each run fast.
max_len() {
  case $1 in
    replay_script_fuzz) echo 4096 ;;
    prompt_reply_fuzz) echo 256 ;;
    *) echo 8192 ;;
  esac
}

run="$build/fuzz-run"
rm -rf "$run"
# The targets that write files work in a private directory under TMPDIR; on a RAM file
# system the fsync of every rewrite costs nothing, which keeps the executions up.
scratch_base=$build
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
scratch=$(mktemp -d "$scratch_base/meridan-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
pids=()
for target in "${targets[@]}"; do
  dir="$run/$target"
  mkdir -p "$dir/corpus" "$scratch/$target"
  [ -d "$src/tests/fuzz/corpus/$target" ] && cp -a "$src/tests/fuzz/corpus/$target/." "$dir/corpus/"
  (
    cd "$dir" &&
      TMPDIR="$scratch/$target" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        nice -n "${MERIDAN_FUZZ_NICE:-0}" "$build/tests/fuzz/$target" -max_total_time="$seconds" \
        -max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/" "$dir/corpus" >"$dir/log.txt" 2>&1
  ) &
  pids+=($!)
done

status=0
printf '%-22s %12s %8s  %s\n' target executions status result
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  wait "${pids[$i]}"
  code=$?
  dir="$run/$target"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -1)
  found=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  result="ok"
  if [ "$code" != 0 ] || [ "$found" != 0 ]; then
    result="FOUND $found artifact(s), see $dir/log.txt"
    status=1
  fi
  printf '%-22s %12s %8s  %s\n' "$target" "${runs:-?}" "$code" "$result"
done
exit $status
