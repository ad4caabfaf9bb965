#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs each for SECONDS
# seconds (default 60), one after the other. Fails when a target crashes,
# leaks, times out or breaks a property it checks; the input that did it is
# kept in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [SECONDS] [target ...]
#
# The seeds in tests/fuzz/corpus/<target>/ are only read; what a run learns
# goes to build-fuzz/corpus/<target>/ and is reused by the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-60}
shift || true
BUILD_DIR=${BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}

# clang and its runtimes, and what the program's libraries need (a machine set
# up by scripts/run.sh has neither clang nor GoogleTest, whose folder the
# targets are built in).
bash scripts/install-deps.sh fuzz

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
source scripts/configure-once.sh
configure_once "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$(real_compiler clang)" -DCMAKE_CXX_COMPILER="$(real_compiler clang++)" -DTK_BUILD_FUZZ=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="allocator_may_return_null=0:detect_leaks=1"
# Allocations libraries keep for the life of the process are no leak of a run.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$BUILD_DIR/artifacts" "$BUILD_DIR/logs"
failed=()
for t in "${targets[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  log="$BUILD_DIR/logs/$t.log"
  mkdir -p "$corpus"
  dict=()
  if [ -f "tests/fuzz/$t.dict" ]; then dict=(-dict="tests/fuzz/$t.dict"); fi
  echo "== $t for ${SECONDS_EACH} s"
  if "$BUILD_DIR/fuzz/$t" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=256 \
      -print_final_stats=1 -print_funcs=0 -artifact_prefix="$BUILD_DIR/artifacts/$t-" "${dict[@]}" \
      "$corpus" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    result="ok"
  else
    result="FAILED (see $log)"
    failed+=("$t")
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  # libFuzzer ends early on anything it stops for; a run that ends "ok" but
  # short of its time did not test what it was asked to.
  ran=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  if [ "$result" = "ok" ] && [ "${ran:-0}" -lt "$SECONDS_EACH" ]; then
    result="FAILED (stopped after ${ran:-?} s, see $log)"
    failed+=("$t")
  fi
  echo "   $result: ${execs:-?} runs in ${ran:-?} s, corpus $(find "$corpus" -type f | wc -l) files"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}"
  for t in "${failed[@]}"; do
    echo "---- $t"
    grep -E -A25 "ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error|fuzz property violated" \
      "$BUILD_DIR/logs/$t.log" | head -n 60 || tail -n 40 "$BUILD_DIR/logs/$t.log"
  done
  exit 1
fi
echo "== every target ran ${SECONDS_EACH} s without a crash"
