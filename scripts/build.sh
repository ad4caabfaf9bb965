#!/usr/bin/env bash
# Configures and builds (shared by run.sh and test.sh). BUILD_DIR names the
# build folder (default build/), JOBS the compile jobs (default: one per core).
# Arguments name the targets to build; without any, everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
  # Configured again each time (quick with its cache), so that a library
  # installed since, such as GoogleTest for the test suites, is found.
  cmake -S . -B "$BUILD_DIR" >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$BUILD_DIR" -j "$JOBS" "${targets[@]}"
