#!/usr/bin/env bash
# Builds the benchmarks in their own build folder and runs them. Not part of CI.
# TK_BENCH_DIR names the folder the benchmark pools are written to (default: the
# temporary folder); put it on the disk whose commit cost you want to measure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TK_BENCH_BUILD:-$root/build-bench}"
bash "$root/scripts/install-deps.sh"
# The benchmark library is needed here only, so CI never installs it.
if ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q libbenchmark-dev
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK_BUILD_BENCH=ON
# Every benchmark target of bench/CMakeLists.txt is built and run, in name order.
targets=$(cmake --build "$build" --target help | sed -n 's/^\(tk_bench_[a-z_]*\):.*/\1/p' | sort -u)
# shellcheck disable=SC2086
cmake --build "$build" --target $targets
for target in $targets; do
  echo "== ${target#tk_bench_}"
  args=()
  # The scoring benchmark takes the Google Benchmark flags given to this script.
  [ "$target" = tk_bench_scoring ] && args=("$@")
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/$target" "${args[@]}"
done
