#!/usr/bin/env bash
# Builds the fuzz targets with clang, ASan and UBSan, and runs one from its seed corpus.
#   fuzz/run.sh TARGET [SECONDS]     TARGET: walk, rld, decode, hexview, dump, ext, shipped or preview
# New inputs go to build-fuzz/corpus/TARGET; crashes to build-fuzz/crashes/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh walk|rld|decode|hexview|dump|ext|shipped|preview [seconds]}
seconds=${2:-600}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVREL_FUZZ=ON -DTAVREL_BUILD_APP=OFF \
  -DTAVREL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "fuzz_$target"

mkdir -p "build-fuzz/corpus/$target" "build-fuzz/crashes/$target"
exec "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -max_len=65536 -artifact_prefix="build-fuzz/crashes/$target/" \
  "build-fuzz/corpus/$target" "fuzz/corpus/$target"
