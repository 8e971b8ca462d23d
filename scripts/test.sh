#!/usr/bin/env bash
# Builds the library and runs every test. With --sanitize, builds and runs
# them under AddressSanitizer and UndefinedBehaviorSanitizer instead, compiled
# by clang where it is present (it builds the equation walks in a third of
# g++'s time under the sanitizers); with --clang, compiled by clang.
#
# The test builds carry no debug information: it doubles the time to compile
# the equation walks. Build with -DCMAKE_BUILD_TYPE=RelWithDebInfo to debug.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build/test
flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
skip=()
case "${1:-}" in
  --sanitize)
    dir=build/sanitize
    flags=(-DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON -DQX_BUILD_BENCHMARKS=OFF)
    if command -v clang++ >/dev/null 2>&1; then
      flags+=(-DCMAKE_CXX_COMPILER=clang++)
    fi
    # Unoptimised and instrumented, the 2-D and 3-D example solves take
    # minutes; the plain build runs them.
    skip=(-E '^example_poisson_(2d|3d)$')
    ;;
  --clang)
    dir=build/clang
    flags+=(-DCMAKE_CXX_COMPILER=clang++)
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
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)" "${skip[@]}"
