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
cmake --build "$build" --target tk_bench_catalogue tk_bench_seek tk_bench_scoring tk_bench_table tk_bench_lists tk_bench_mainwindow tk_bench_setup tk_bench_members
echo "== catalogue queries"
"$build/bench/tk_bench_catalogue"
echo "== keyed look-ups"
"$build/bench/tk_bench_seek"
echo "== scoring engine"
"$build/bench/tk_bench_scoring" "$@"
echo "== table control"
"$build/bench/tk_bench_table"
echo "== list box and tree"
"$build/bench/tk_bench_lists"
echo "== main window"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/tk_bench_mainwindow"
echo "== pool setup dialog"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/tk_bench_setup"
echo "== members screen"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/tk_bench_members"
