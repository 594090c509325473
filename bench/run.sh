#!/usr/bin/env bash
# Builds Tavrel in release mode and runs the benchmarks (the window's, then tavrel-dump's
# as whole processes); extra arguments go to Google Benchmark (e.g.
# --benchmark_filter=Walk). Needs about 380 MB of disk in /tmp besides three sparse files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_BUILD_TESTS=OFF \
  -DTAVREL_BUILD_BENCH=ON >/dev/null
cmake --build build-release --target tavrel_bench tavrel_dump_bench tavrel_hostile_bench \
  tavrel_preview_bench
build-release/bench/tavrel_bench "$@"
build-release/bench/tavrel_hostile_bench "$@"
QT_QPA_PLATFORM=offscreen build-release/bench/tavrel_preview_bench "$@"
exec build-release/bench/tavrel_dump_bench "$@"
