#!/bin/bash
# Every option each program's command line accepts is an entry of its manual page and a line
# of its --help. The table names each option with a command line using it that the program
# must not refuse as unknown; the options written in the parsers' sources must all be in the
# table, so an option added to a parser and nowhere else fails here.
set -u
src="$MERIDAN_SRC"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
export ASAN_OPTIONS=detect_leaks=0
# No display: meridan ends at once after reading its command line.
export XDG_RUNTIME_DIR="$work"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# PROGRAM | OPTION | the arguments of a run that uses it ("" for none: it would open a port)
cases='meridan|--rigctld|
meridan|--rig|--rig 1
meridan|--rig-file|--rig 1 --rig-file /dev/null
meridan|--rig-speed|--rig 1 --rig-speed 9600
meridan|--rig-conf|--rig 1 --rig-conf timeout=500
meridan|--aux-width|--rig 1 --aux-width 2400
meridan|--strength-offset|--rig 2 --rig-file 127.0.0.1:1 --strength-offset 43
meridan|--list-rigs|--list-rigs
meridan|--desktop|
meridan|--help|--help
meridan|--version|--version
meridan-import|--day|eibi --day Sa missing.csv
meridan-import|--date|eibi --date 2026-12-24 missing.csv
meridan-import|--clock-offset|eibi --clock-offset 1 missing.csv
meridan-import|--name-width|eibi --name-width 7 missing.csv
meridan-import|--replace|eibi --replace missing.csv
meridan-import|--dry-run|eibi --dry-run missing.csv
meridan-import|--verbose|eibi --verbose missing.csv
meridan-import|--accept-truncated|eibi --accept-truncated missing.csv
meridan-import|--help|--help
meridan-import|-h|-h
meridan-import|--version|--version
meridan-replay|--serial|--serial bytes.out missing.replay
meridan-replay|--no-pointer|--no-pointer missing.replay
meridan-replay|--help|--help
meridan-replay|--version|--version
meridan-rx|--help|--help
meridan-rx|--version|--version'

# The options written as string literals in the sources that parse each program's command line
# (the rig options are named without their dashes in one list).
parsed_options() {
  local files
  case $1 in
    meridan) files="src/desktop/main.cpp src/rig/rig_options.cpp" ;;
    meridan-import) files="src/import/import_options.cpp" ;;
    meridan-replay) files="src/replay/main.cpp" ;;
    meridan-rx) files="src/rx/main.cpp" ;;
  esac
  (cd "$src" && grep -ohE '"--?[a-z][a-z-]*"' $files src/app/program_info.cpp | tr -d '"'
    [ "$1" = meridan ] && sed -n 's/.*std::string_view key : {\(.*\)}).*/\1/p' src/rig/rig_options.cpp |
      tr -d ' "' | tr ',' '\n' | sed 's/^/--/')
}

# The tag lines of the page's entries (the line after each .TP), without the roff markup.
man_entries() {
  awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' "$src/share/$1.1" |
    sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* //' -e 's/"//g'
}
has_word() { grep -qE -- "(^|[^a-z-])$1([^a-z-]|$)"; }

cd "$work" || exit 1
for program in meridan meridan-import meridan-replay meridan-rx; do
  bin="$MERIDAN_BIN/$program"
  [ -x "$bin" ] || { echo "$program not built: skipped"; continue; }
  "$bin" --help >"$program.help" 2>&1 || fail "$program --help: status $?"
  man_entries "$program" >"$program.man"
  while IFS='|' read -r name option arguments; do
    [ "$name" = "$program" ] || continue
    has_word "$option" <"$program.help" || fail "$program --help does not name $option"
    has_word "$option" <"$program.man" || fail "$program(1) has no entry for $option"
    [ -n "$arguments" ] || continue
    # shellcheck disable=SC2086
    timeout 20 "$bin" $arguments >out 2>&1
    grep -qiE 'unknown option|usage:' out && [ "$option" != --help ] && [ "$option" != -h ] &&
      fail "$program $arguments: refused: $(head -3 out)"
    rm -f MERIDAN.RIG
  done <<<"$cases"
  for option in $(parsed_options "$program" | sort -u); do
    grep -qF "$program|$option|" <<<"$cases" || fail "$program parses $option, which is not in this test's table"
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "options_documented: all checks passed"
