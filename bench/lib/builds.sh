# The programs the benchmark scripts measure, built when missing: sourced with $here set to
# the source tree.

# release_build TARGET: makes build-release/TARGET (the optimised build, no tests) unless it
# is there already.
release_build() {
  [ -x "$here/build-release/$1" ] && return 0
  echo "building the release build in build-release/ ..."
  cmake -S "$here" -B "$here/build-release" -DCMAKE_BUILD_TYPE=Release -DMERIDAN_TESTS=OFF \
    >/dev/null && cmake --build "$here/build-release" -j2 --target "$1" >/dev/null || exit 1
}

# floor_build OUT SOURCE [PACKAGE...]: compiles bench/floor/SOURCE into build-release/OUT,
# with the pkg-config packages named, when it is missing or older than its source or the
# header the floors share.
floor_build() {
  local out=$here/build-release/$1 source=$here/bench/floor/$2
  shift 2
  if [ -x "$out" ] && [ "$out" -nt "$source" ] && [ "$out" -nt "$here/bench/floor/raw_line.h" ]; then
    return 0
  fi
  mkdir -p "$here/build-release"
  # shellcheck disable=SC2046 # pkg-config's words are the compiler's arguments
  c++ -std=c++20 -O2 -Wall -Wextra -Werror "$source" $(if [ $# -gt 0 ]; then pkg-config --cflags --libs "$@"; fi) \
    -o "$out" || exit 1
}
