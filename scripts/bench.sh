#!/usr/bin/env bash
# Builds the benchmarks in their own build folder and runs every one of them,
# even after one is over its budget; each prints its figures and a verdict line
# per budget, and ends with one verdict line over all of them (bench/Verdict.h).
# This script ends with one verdict line per benchmark and a non-zero status
# when any was over or ended without its verdict. Not part of CI.
# TK_BENCH_DIR names the folder the benchmark pools are written to (default: the
# temporary folder); put it on the disk whose commit cost you want to measure.
# Arguments are Google Benchmark flags for the scoring benchmark.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TK_BENCH_BUILD:-$root/build-bench}"

# The benchmarks, one a line, in the order they run.
benches=(
  startup
  catalogue
  seek
  import
  scoring
  table
  lists
  mainwindow
  setup
  reports
  games
  standings
  picksheet
  pickkeys
  picks
  members
  screens
  ftp
)

set -e
bash "$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_BUILD_BENCH=ON
cmake --build "$build" --target "${benches[@]/#/tk_bench_}" ${JOBS:+-j "$JOBS"}
set +e

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
verdicts=()
status=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for bench in "${benches[@]}"; do
  echo "== $bench"
  args=()
  [ "$bench" = scoring ] && args=("$@")
  "$build/bench/tk_bench_$bench" "${args[@]}" | tee "$out"
  code=${PIPESTATUS[0]}
  # A benchmark that stopped before its closing verdict judged nothing for sure.
  if ! tail -n 1 "$out" | grep -q '^verdict: '; then
    verdicts+=("$(printf '%-12s NO VERDICT (exit %d)' "$bench" "$code")")
    status=1
  elif [ "$code" -eq 0 ]; then
    verdicts+=("$(printf '%-12s ok' "$bench")")
  else
    verdicts+=("$(printf '%-12s OVER (exit %d)' "$bench" "$code")")
    status=1
  fi
done
echo "== verdicts"
printf '%s\n' "${verdicts[@]}"
exit "$status"
