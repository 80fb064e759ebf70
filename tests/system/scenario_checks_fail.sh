#!/bin/bash
# The scenario checks can fail: each row below changes one expectation of a scenario (a
# serial string, a pixel, a text cell, an exit status, a line of a .check that is not its last)
# in a copy, and the copy must turn red; the unchanged copy must stay green.
set -u
replay="$MERIDAN_BIN/meridan-replay"
runner="$MERIDAN_SRC/tests/run_scenario.sh"
scenarios="$MERIDAN_SRC/tests/scenarios"
[ -x "$replay" ] || { echo "skipped: meridan-replay not built"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

# scenario | file to change (replay or check) | sed expression
mutations=(
  "replay_example|replay|s/^expect-serial D2\$/expect-serial D3/"
  "replay_example|replay|s/^expect-pixel 30 340 15\$/expect-pixel 30 340 14/"
  "replay_example|replay|s/Freq: 1130.00 KHz/Freq: 1130.01 KHz/"
  "config_bad_baud|replay|s/^#! status 1\$/#! status 0/"
  "config_bad_baud|check|1s/is not a speed/is no speed/"
  "config_bad_baud|check|3s/! -s serial.out/-s serial.out/"
  "config_invalid_port|check|1s/invalid port name/bad port name/"
  "config_uncreatable|check|1s/Could not find/Could not see/"
  "config_uncreatable|check|2s/internal default/built-in/"
  "replay_prompt_without_input|check|1s/has no typed input/has no input/"
  "replay_prompt_without_input|check|4s/MERIDAN.INI /MERIDAN.INI MERIDAN.INI.tmp /"
  "replay_unknown_command|check|1s/frobnicate/frobnicat/"
  "replay_unknown_command|check|3s/! -e serial.out/-e serial.out/"
)

copy() { # copy NAME DIR: the scenario's files under their own names in DIR
  mkdir -p "$2"
  cp "$scenarios/$1.replay" "$2/"
  [ -f "$scenarios/$1.check" ] && cp "$scenarios/$1.check" "$2/"
  [ -d "$scenarios/$1.d" ] && cp -a "$scenarios/$1.d" "$2/"
  return 0
}

failed=0
n=0
for row in "${mutations[@]}"; do
  IFS='|' read -r name file expr <<<"$row"
  n=$((n + 1))
  dir="$work/$n"
  copy "$name" "$dir/plain"
  copy "$name" "$dir/mutated"
  target="$dir/mutated/$name.$file"
  sed -i "$expr" "$target"
  if cmp -s "$target" "$dir/plain/$name.$file"; then
    echo "FAIL: '$expr' changed nothing in $name.$file"; failed=1; continue
  fi
  if ! bash "$runner" "$replay" "$dir/plain/$name.replay" "$dir/plain-work" >"$dir/plain.log" 2>&1; then
    echo "FAIL: the unchanged copy of $name is red"; cat "$dir/plain.log"; failed=1; continue
  fi
  if bash "$runner" "$replay" "$dir/mutated/$name.replay" "$dir/mutated-work" >"$dir/mutated.log" 2>&1; then
    echo "FAIL: $name stayed green with '$expr' in its $file"; failed=1
  fi
done
[ "$failed" = 0 ] && echo "all ${#mutations[@]} changed expectations turned their scenario red"
exit "$failed"
