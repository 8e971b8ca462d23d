#!/usr/bin/env bash
# Builds the library and runs every test. With --sanitize, builds and runs
# them under AddressSanitizer and UndefinedBehaviorSanitizer instead; with
# --clang, builds and runs them compiled by clang.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build/test
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
  --sanitize)
    dir=build/sanitize
    flags=(-DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BUILD_BENCHMARKS=OFF)
    ;;
  --clang)
    dir=build/clang
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++)
    ;;
  "") ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --clang]" >&2
    exit 2
    ;;
esac
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
cd "$dir"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)"
