#!/usr/bin/env bash
# Builds MERIDAN with warnings as errors and the sanitizers and runs every test, then runs
# each fuzz target for a minute.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" socat xvfb xdotool imagemagick x11-utils python3 \
  libhamlib-utils curl clang libclang-rt-14-dev
build="$src/build-test"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMERIDAN_WERROR=ON -DMERIDAN_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
"$src/scripts/fuzz.sh" "${MERIDAN_FUZZ_SECONDS:-60}"
