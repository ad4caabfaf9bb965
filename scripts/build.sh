#!/usr/bin/env bash
# Configures and builds (shared by run.sh and test.sh). BUILD_DIR names the
# build folder (default build/), JOBS the compile jobs (default: one per core).
# Arguments name the targets to build; without any, everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# Where CI is set (as CMake reads it: not empty, not "false") the warnings
# are errors at every configuration, in a folder first configured without
# it too, so that what stops CI stops a run under CI=true here. Without CI
# the folder keeps what its cache says (TK_WERROR set by hand stays).
options=()
case "${CI:-false}" in
  "" | false) ;;
  *) options+=(-DTK_WERROR=ON) ;;
esac
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
else
  # Configured again each time (quick with its cache), so that a library
  # installed since, such as GoogleTest for the test suites, is found.
  cmake -S . -B "$BUILD_DIR" "${options[@]}" >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$BUILD_DIR" -j "$JOBS" "${targets[@]}"
