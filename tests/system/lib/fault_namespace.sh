# Shared by the tests that fake file-system faults: re-runs the test in a private mount
# namespace (so its mounts are its own), and gives it a scratch directory $work with a
# world-writable $work/out, removed at exit, and say_fail, which marks the run failed.
# Sourced first thing; the test sets `fail` from say_fail and exits with it.
if [ -z "${MERIDAN_FAULT_NS:-}" ]; then
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "skipped: no private mount namespace"
    exit 0
  fi
  MERIDAN_FAULT_NS=1 exec unshare -m --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
chmod 755 "$work"
mkdir -m 777 "$work/out"
trap 'umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
say_fail() {
  echo "FAIL ($1): $2"
  fail=1
}
