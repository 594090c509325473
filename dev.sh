#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./dev.sh run    install what is missing, build, start the viewer
#   ./dev.sh test   install what is missing, build, run every test with ctest
#   ./dev.sh sanitize   the core tests built with AddressSanitizer and UBSan
#   ./dev.sh sanitize-window   the window and its tests built with them
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup

if [ "${1:-run}" = sanitize ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON \
    -DTAVREL_BUILD_APP=OFF -DTAVREL_BUILD_TESTS=ON >/dev/null
  cmake --build build-asan -j"$(nproc)"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  exec ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
fi

if [ "${1:-run}" = sanitize-window ]; then
  cmake -S . -B build-asan-app -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON \
    -DTAVREL_BUILD_APP=ON -DTAVREL_BUILD_TESTS=ON >/dev/null
  cmake --build build-asan-app -j"$(nproc)"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
  chmod 700 "$XDG_RUNTIME_DIR"
  exec ctest --test-dir build-asan-app --output-on-failure -L window -j"$(nproc)"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVREL_BUILD_TESTS=ON -DTAVREL_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)"

case "${1:-run}" in
  run)
    exec build/bin/tavrel
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
    chmod 700 "$XDG_RUNTIME_DIR"
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    ;;
  *)
    echo "usage: $0 [run|test|sanitize|sanitize-window]" >&2
    exit 2
    ;;
esac
