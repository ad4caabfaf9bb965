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

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --no-tests=error --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
phase "testing"

# Once more with SQLite returning unordered rows backwards, so that no result
# depends on an order nobody asked for.
TK_REVERSE_UNORDERED=1 ctest --test-dir "${BUILD_DIR:-build}" --no-tests=error --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
phase "testing with unordered rows reversed"
