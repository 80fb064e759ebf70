#!/usr/bin/env bash
# Builds MERIDAN and runs it. With no receiver attached it runs beside the receiver monitor
# meridan-rx in ./run/, so you see what MERIDAN sends; with RECEIVER=1 it runs in the current
# directory on the real port named in MERIDAN.INI. Each step says what it does; the build
# shows how far it is, and the compiler's output only when it fails.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
build="$src/build"
log="$build/run-build.log"
mkdir -p "$build"

# One build of the folder at a time: a second run waits for the first one's build to end
# (the lock goes with the descriptor, when the build is done or this script ends).
exec 9>"$build/.run-build.lock"
if ! flock -n 9; then
  echo "another scripts/run.sh is building in $build; waiting for it ..."
  flock 9
fi

# Reads the build's output, keeps all of it in the log and shows how far the build is: one
# line that counts up at a terminal, a line at every tenth otherwise. Each target counts from
# 0 to 100 % on its own; the line shows the share of the whole build.
targets=(meridan meridan-rx meridan-import)
show_progress() {
  local terminal=0
  [ -t 1 ] && terminal=1
  awk -v logfile="$log" -v terminal="$terminal" -v parts="${#targets[@]}" '
    BEGIN { part = 0; last = -1; shown = -1 }
    { print > logfile; fflush(logfile) }
    match($0, /^\[ *[0-9]+%\]/) {
      percent = substr($0, RSTART + 1, RLENGTH - 3) + 0
      if (percent < last) part++
      last = percent
      whole = int((part * 100 + percent) / parts)
      if (whole > 100) whole = 100
      if (whole <= shown) next
      if (terminal) printf "\rbuilt %3d%%", whole
      else if (int(whole / 10) != int(shown / 10)) printf "built %3d%%\n", whole
      shown = whole
      fflush()
    }
    END { if (terminal && shown >= 0) printf "\n" }'
}

echo "building MERIDAN in $build (output in $log) ..."
if ! { cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERIDAN_TESTS=OFF &&
  cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"; } 2>&1 |
  show_progress; then
  cat "$log"
  echo "the build failed; the compiler's output is above"
  exit 1
fi
exec 9>&-

# The data directory of MERIDAN.INI's datapath (the built-in c:\meridan is ./meridan), made
# when missing so that the first Save DB has somewhere to write.
prepare_data_directory() {
  local datapath='c:\meridan'
  if [ -f MERIDAN.INI ]; then
    datapath=$(sed -n 's/^datapath=//p' MERIDAN.INI | head -1 | tr -d '\r')
  fi
  if [[ $datapath =~ ^[A-Za-z]: ]]; then
    datapath=${datapath:2}
    datapath=${datapath#\\}
  fi
  datapath=${datapath//\\//}
  [ -n "$datapath" ] || return 0
  [ -d "$datapath" ] || mkdir "$datapath" || return 1
  echo "the label databases are in $(cd "$datapath" && pwd)"
}

if [ "${RECEIVER:-0}" = 1 ]; then
  prepare_data_directory || true
  echo "starting MERIDAN in $PWD on the port named in MERIDAN.INI ..."
  exec "$build/meridan"
fi
mkdir -p "$src/run"
cd "$src/run"
prepare_data_directory || true
echo "starting the receiver monitor meridan-rx on $PWD/COM1 ..."
"$build/meridan-rx" COM1 &
rx=$!
trap 'kill "$rx" 2>/dev/null; wait "$rx" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e COM1 ] && break; sleep 0.1; done
echo "starting MERIDAN in $PWD (leave it with EXIT or by closing the window) ..."
status=0
"$build/meridan" || status=$?
exit "$status"
