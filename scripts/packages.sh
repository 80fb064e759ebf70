# Installs the Debian packages named in "$@" that are missing: with apt-get when run as root,
# otherwise prints the one line to run and fails. Sourced by run.sh and test.sh.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing ${missing[*]} ..."
    export DEBIAN_FRONTEND=noninteractive
    # apt's own output only when it fails.
    local log
    log=$(mktemp)
    if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
      >"$log" 2>&1; then
      cat "$log"
      rm -f "$log"
      return 1
    fi
    rm -f "$log"
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install ${missing[*]}"
    return 1
  fi
}

BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libx11-dev libpng-dev libgtest-dev
  libbenchmark-dev libhamlib-dev)
