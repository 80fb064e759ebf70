#!/usr/bin/env bash
# Builds MERIDAN and runs it. With no receiver attached it runs beside the receiver monitor
# meridan-rx in ./run/, so you see what MERIDAN sends; with RECEIVER=1 it runs in the current
# directory on the real port named in MERIDAN.INI.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERIDAN_TESTS=OFF >/dev/null
cmake --build "$src/build" -j"$(nproc)" --target meridan meridan-rx meridan-import >/dev/null
if [ "${RECEIVER:-0}" = 1 ]; then
  exec "$src/build/meridan"
fi
mkdir -p "$src/run"
cd "$src/run"
"$src/build/meridan-rx" COM1 &
rx=$!
trap 'kill "$rx" 2>/dev/null; wait "$rx" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e COM1 ] && break; sleep 0.1; done
status=0
"$src/build/meridan" || status=$?
exit "$status"
