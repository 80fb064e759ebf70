#!/bin/bash
# The optimised build the Debian package is made from, as a user builds it: the programs alone,
# no tests, sanitizers or -Werror. A second run only rebuilds what changed, so scripts/test.sh
# makes it beside the test build and the package test finds it done; a run that finds another
# at work in the same directory waits for it to end.
#   tests/system/lib/package_build.sh SOURCE BUILD [JOBS]      (default 2 jobs)
set -u
mkdir -p "$2" || exit 1
exec 8>"$2/.package-build.lock"
flock 8
cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF -DMERIDAN_SANITIZE=OFF \
  -DMERIDAN_WERROR=OFF && cmake --build "$2" -j"${3:-2}"
