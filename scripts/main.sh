#!/usr/bin/env bash
# Builds the library and runs the example host program (options: --help).
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/release/qx_poisson

# Help needs no build: the program's own text when it is built, else this.
for arg in "$@"; do
  if [ "$arg" = "--help" ] || [ "$arg" = "-h" ]; then
    echo "usage: scripts/main.sh [options]: builds qx_poisson (Release, in build/release) and runs it."
    if [ -x "$program" ]; then
      exec "$program" --help
    fi
    echo "Options: --axes N --method CODE[,CODE...] --sections N --intervals N --levels N --check;"
    echo "each is described once the program is built (scripts/main.sh --levels 1 builds it quickly)."
    exit 0
  fi
done

scripts/setup.sh
configured=$(cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF 2>&1) || {
  echo "$configured" >&2
  exit 1
}
if grep -q "qx_poisson is not built" <<<"$configured"; then
  echo "main: the example needs Eigen 3.3 or later, which CMake did not find (see the README)." >&2
  exit 1
fi
cmake --build build/release -j "$(nproc)" --target qx_poisson
exec "$program" "$@"
