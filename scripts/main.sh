#!/usr/bin/env bash
# Builds the library and runs the example host program (options: --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target qx_poisson
exec build/release/qx_poisson "$@"
