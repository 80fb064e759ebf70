#!/bin/bash
# How long a large label database takes to load through the whole program: meridan-replay
# starting with one hour file of 100 000 labels (in random and in ascending order), less the
# same run with no labels at all, and the peak resident memory of the run with the random file
# less that of the empty one, per label. Not part of the test run; nothing passes or fails.
#   bench/labels_load.sh [REPLAY...]     (default build-release/meridan-replay; name two
#                                         builds to compare them, e.g. before and after)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-15}
count=100000
if [ $# -eq 0 ]; then
  . "$here/bench/lib/builds.sh"
  release_build meridan-replay
  set -- "$here/build-release/meridan-replay"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One directory a case: the hour files of every hour the same (so whichever hour the replay
# clock selects reads it), and a replay script that starts and makes the first pass.
make_case() {
  local name=$1 order=$2 k
  mkdir -p "$work/$name/meridan"
  if [ "$order" != none ]; then
    awk -v n="$count" -v order="$order" 'BEGIN {
      srand(12345)
      for (i = 0; i < n; i++) f[i] = 100 + 0.33 * i
      if (order == "random") for (i = n - 1; i > 0; i--) { j = int(rand() * (i + 1)); t = f[i]; f[i] = f[j]; f[j] = t }
      for (i = 0; i < n; i++) printf "%f\t\"STATION %d\"\r\n", f[i], i % 1000
    }' >"$work/$name/meridan/dband0.mrd"
    for k in $(seq 1 23); do ln "$work/$name/meridan/dband0.mrd" "$work/$name/meridan/dband$k.mrd"; done
  fi
  printf 'clock 14:00:00\nstart\npass\n' >"$work/$name/run.replay"
  # The same on to the first tick of the clock, where the label database is selected again.
  printf 'clock 14:00:00\nstart\npass\nclock 14:00:01\npass\n' >"$work/$name/tick.replay"
}
make_case empty none
make_case random random
make_case ascending ascending

# best_ms REPLAY CASE [SCRIPT]: the least processor time (user + system, of the process itself) of
# $runs runs, in milliseconds: on a machine shared with other work the wall time says more
# about the others, and the least disturbed run is the one that tells. Then the least peak
# resident memory of those runs in kB.
best_ms() {
  python3 - "$1" "$work/$2" "$runs" "${3:-run.replay}" <<'PYTHON'
import os, subprocess, sys
replay, directory, runs, script = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
best = None
rss = None
for _ in range(runs):
    if os.path.exists(os.path.join(directory, "MERIDAN.INI")):
        os.remove(os.path.join(directory, "MERIDAN.INI"))
    child = subprocess.Popen([replay, script], cwd=directory, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    used = usage.ru_utime + usage.ru_stime
    best = used if best is None else min(best, used)
    rss = usage.ru_maxrss if rss is None else min(rss, usage.ru_maxrss)
print(round(best * 1000), rss)
PYTHON
}

echo "$count labels: the least processor time of $runs runs each, less the run without labels"
echo "(random + tick: on to the first clock tick, less the empty run's the same)"
printf "%-44s %8s %9s %9s %14s %12s\n" build "empty ms" "random ms" "ascending" "random + tick" \
  "peak B/label"
for replay in "$@"; do
  replay=$(realpath "$replay")
  read -r empty empty_kb < <(best_ms "$replay" empty)
  read -r random random_kb < <(best_ms "$replay" random)
  read -r ascending _ < <(best_ms "$replay" ascending)
  read -r empty_tick _ < <(best_ms "$replay" empty tick.replay)
  read -r random_tick _ < <(best_ms "$replay" random tick.replay)
  printf "%-44s %8s %9s %9s %14s %12s\n" "$replay" "$empty" "$((random - empty))" \
    "$((ascending - empty))" "$((random_tick - empty_tick))" \
    "$(((random_kb - empty_kb) * 1024 / count))"
done
