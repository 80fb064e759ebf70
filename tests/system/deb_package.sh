#!/bin/bash
# The Debian package: built with `cpack -G DEB` from an optimised build of its own (kept in the
# test build directory, so a second run only rebuilds what changed, and made beforehand by
# scripts/test.sh beside the test build), unpacked into a scratch
# root with dpkg -x, its files, dependencies, programs and manual pages checked, and lintian
# run on it.
set -u
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
build="$MERIDAN_BIN/deb-build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A Release build of the programs alone, as a user builds it (no tests, sanitizers or -Werror);
# its output is shown only when it fails.
if ! { bash "$MERIDAN_SRC/tests/system/lib/package_build.sh" "$MERIDAN_SRC" "$build" &&
  rm -f "$build"/meridan_*.deb &&
  (cd "$build" && cpack -G DEB); } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  fail "the package could not be built"
fi
deb=$(ls "$build"/meridan_*_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no meridan_*.deb"
echo "built $(basename "$deb"), $(stat -c %s "$deb") bytes"

# ---- Dependencies: the libraries the programs link, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package"
done
[ "$(dpkg-deb -f "$deb" Package)" = meridan ] || fail "the package is not called meridan"
[ "$(dpkg-deb -f "$deb" Section)" = hamradio ] || fail "section $(dpkg-deb -f "$deb" Section)"

# ---- The files, exactly.
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
expected='usr/bin/meridan
usr/bin/meridan-channels
usr/bin/meridan-import
usr/bin/meridan-replay
usr/bin/meridan-rx
usr/share/applications/meridan.desktop
usr/share/doc/meridan/changelog.gz
usr/share/doc/meridan/copyright
usr/share/icons/hicolor/scalable/apps/meridan.svg
usr/share/man/man1/meridan-channels.1.gz
usr/share/man/man1/meridan-import.1.gz
usr/share/man/man1/meridan-replay.1.gz
usr/share/man/man1/meridan-rx.1.gz
usr/share/man/man1/meridan.1.gz'
got=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || { diff <(echo "$expected") <(echo "$got"); fail "the file list differs"; }

# ---- Every program answers --version and --help with status 0 and has a manual page.
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  version=$("$program" --version) || fail "$name --version: status $?"
  [ "$version" = "$name 1.0" ] || fail "$name --version printed '$version'"
  [ -f "$root/usr/share/man/man1/$name.1.gz" ] || fail "$name has no manual page"
done
for name in meridan meridan-rx meridan-replay meridan-import meridan-channels; do
  help=$("$root/usr/bin/$name" --help 2>&1) || fail "$name --help: status $?"
  grep -q "^usage: $name" <<<"$help" || fail "$name --help printed: $help"
done

# ---- The window program carries its C++ runtime; the rig library, opened when a rig is
# chosen, brings the shared one beside it. Both live in one process: the list of models, and
# a run with the dummy rig that finds no display (the rig opened, then the three start-up lines
# and status 0, nothing remembered).
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
runs="$work/runs"
mkdir "$runs"
(cd "$runs" && XDG_RUNTIME_DIR="$runs" timeout 20 "$root/usr/bin/meridan" --list-rigs) >"$work/rigs" 2>&1 ||
  fail "meridan --list-rigs: status $?: $(head -c 500 "$work/rigs")"
grep -q 'Dummy' "$work/rigs" || fail "meridan --list-rigs listed no dummy rig"
out=$(cd "$runs" && XDG_RUNTIME_DIR="$runs" timeout 20 "$root/usr/bin/meridan" --rig 1 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "meridan --rig 1 without a display: status $status: $out"
[ "$out" = "$(printf '\n\nUnable to proceed.\nRequires VGA adapter\n   with appropriate monitor.')" ] ||
  fail "meridan --rig 1 without a display printed: $out"
[ -e "$runs/MERIDAN.RIG" ] && fail "a run without its window remembered the rig"

# ---- Manual pages: each one formats without warnings, and SEE ALSO names only pages here.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name(1): $warnings"
  fi
  for ref in $(zcat "$page" | sed -n '/^\.SH SEE ALSO/,$p' | sed -n 's/^\.BR \([^ ]*\) (\([0-9]\)).*/\1.\2/p'); do
    ref=${ref//\\/}
    [ -f "$root/usr/share/man/man${ref##*.}/$ref.gz" ] || fail "$name(1) refers to $ref, not in the package"
  done
done
zcat "$root/usr/share/man/man1/meridan.1.gz" | grep -q 'meridan\\-import' ||
  fail "meridan(1) does not mention meridan-import"

# ---- The menu entry: its icon is in the package; it starts the program as a menu start
# (--desktop: the program itself then goes to its folder, which tests/system/setup_window.sh
# checks with the real program).
entry="$root/usr/share/applications/meridan.desktop"
grep -qx 'Icon=meridan' "$entry" || fail "the desktop entry names no icon meridan"
grep -qx 'TryExec=meridan' "$entry" || fail "the desktop entry has no TryExec=meridan"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
fi
home="$work/home"
mkdir "$home"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# The entry's command with a stand-in for the installed program, which says how it was called.
fake_bin="$work/bin"
mkdir "$fake_bin"
printf '#!/bin/sh
echo "$@" >"$HOME/started-with"
' >"$fake_bin/meridan"
chmod +x "$fake_bin/meridan"
(cd / && eval "HOME='$home' PATH='$fake_bin:$PATH' $exec_line") || fail "the entry's command failed"
[ "$(cat "$home/started-with" 2>/dev/null)" = --desktop ] ||
  fail "the entry does not start a menu start: $(cat "$home/started-with" 2>&1)"

# ---- lintian: no error and no warning (information and pedantic notes are printed).
if command -v lintian >/dev/null; then
  # lintian leaves scratch files of its own in TMPDIR: give it the test's folder.
  mkdir -p "$work/lintian-tmp"
  TMPDIR="$work/lintian-tmp" lintian --info --pedantic "$deb" >"$work/lintian.out" 2>&1
  sed '/running with root privileges/d' "$work/lintian.out"
  grep -q '^[EW]: ' "$work/lintian.out" && fail "lintian found errors or warnings"
  echo "lintian: $(grep -c '^[IP]: ' "$work/lintian.out") notes, no errors, no warnings"
else
  echo "lintian not run: it is not installed"
fi
echo "deb_package: all checks passed"
