#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_start=$(date +%s)
phase() {
  local now; now=$(date +%s)
  echo "== $1 took $((now - phase_start)) s"
  phase_start=$now
}

bash scripts/install-deps.sh test
phase "installing dependencies"

bash scripts/check-format.sh
phase "checking the layout"

bash scripts/build.sh
phase "building"

# The layers once more, now with what the build made: the sources it
# generates and the headers its compile lines put before a source (a
# precompiled header, a forced -include), which the check before the build
# cannot read in a fresh checkout.
/usr/bin/python3 scripts/check-layers.py . --build "${BUILD_DIR:-build}"
phase "checking the layers against the build"

export QT_QPA_PLATFORM=offscreen
# Each run stops the script when it fails, saying which run it was; the
# second runs only after the first passed.
run_suite() {
  local name=$1
  shift
  if ! "$@" ctest --test-dir "${BUILD_DIR:-build}" --no-tests=error --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300; then
    echo "== FAILED: the $name run of the test suite (the failing tests are listed above)" >&2
    exit 1
  fi
  # What skipped, and why (a test that cannot run here says so, and the rest counts).
  /usr/bin/python3 scripts/skipped-tests.py "${BUILD_DIR:-build}"
}

run_suite "first"
phase "testing"

# Once more with SQLite returning unordered rows backwards, so that no result
# depends on an order nobody asked for.
run_suite "second (unordered rows reversed, TK_REVERSE_UNORDERED=1)" env TK_REVERSE_UNORDERED=1
phase "testing with unordered rows reversed"
echo "== Both runs of the test suite passed"
