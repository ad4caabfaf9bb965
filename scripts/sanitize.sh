#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs every test there, offscreen. Fails when a test
# fails or when any sanitizer wrote a report, also one from a child process
# that a test started and whose exit status nobody looked at.
#
#   scripts/sanitize.sh              build and run the suite once
#   scripts/sanitize.sh --reversed   and once more with unordered rows reversed
#   scripts/sanitize.sh -R pattern   only the tests matching the pattern
#
# CC and CXX choose the compiler (default: the system's c++); BUILD_DIR and
# JOBS as for build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-sanitize}
JOBS=${JOBS:-$(nproc)}
reversed=0
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --reversed) reversed=1 ;;
    -R) ctest_args+=(-R "$2"); shift ;;
    *) echo "usage: $0 [--reversed] [-R pattern]" >&2; exit 2 ;;
  esac
  shift
done

# Everything the suites need, GoogleTest first of all, before the configure
# that looks for it; the publishing tests' FTP server is unpacked into this
# build folder too.
BUILD_DIR="$BUILD_DIR" bash scripts/install-deps.sh test

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
source scripts/configure-once.sh
configure_once "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$BUILD_DIR" -j "$JOBS"

reports="$(pwd)/$BUILD_DIR/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
# Qt's X platform (Debian 13's Qt 6.8) asks the desktop portal over D-Bus at
# its start and keeps the pending call's watcher until an answer that never
# comes where no session bus runs: a leak of Qt's own in every test that runs
# on a real X display. The tests want no portal.
export QT_NO_XDG_DESKTOP_PORTAL=1
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:suppressions=$PWD/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"

status=0
run_suite() {
  # A run that finds no test tested nothing, and fails.
  ctest --test-dir "$BUILD_DIR" --no-tests=error --output-on-failure -j "$JOBS" --timeout 600 "${ctest_args[@]}" || status=1
}
run_suite
if [ "$reversed" = 1 ]; then
  TK_REVERSE_UNORDERED=1 run_suite
fi

# A file that only lists the suppressions a process used reports nothing.
mapfile -t report_files < <(grep -lE "ERROR: |runtime error" -r "$reports" || true)
found=${#report_files[@]}
if [ "$found" -gt 0 ]; then
  echo "== $found sanitizer report(s):"
  for f in "${report_files[@]}"; do
    echo "---- $f"
    head -n 60 "$f"
  done
  status=1
fi
if [ "$status" -eq 0 ]; then echo "== sanitizers: no report, every test passed"; fi
exit "$status"
