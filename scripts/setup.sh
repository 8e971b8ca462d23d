#!/usr/bin/env bash
# Installs the build tools and libraries this project needs, where missing, as
# Debian packages, when it can: as root or with passwordless sudo. Otherwise it
# says what is missing and leaves the rest to CMake (the README tells how to
# build without root).
set -euo pipefail

# A header under the usual prefixes or those of CMAKE_PREFIX_PATH.
have_header() {
  local prefix
  local prefixes="${CMAKE_PREFIX_PATH:-}"
  for prefix in /usr /usr/local ${prefixes//:/ }; do
    [ -e "$prefix/include/$1" ] && return 0
  done
  return 1
}

needed=()
command -v cmake >/dev/null 2>&1 || needed+=(cmake)
command -v "${CXX:-g++}" >/dev/null 2>&1 || needed+=(g++)
have_header gtest/gtest.h || needed+=(libgtest-dev)
have_header benchmark/benchmark.h || needed+=(libbenchmark-dev)
have_header eigen3/Eigen/SparseLU || needed+=(libeigen3-dev)
[ ${#needed[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root="sudo -n"
else
  echo "setup: missing ${needed[*]} (Debian package names), and no root or passwordless sudo to install them;" >&2
  echo "setup: install them, or see 'Building without root' in the README. Going on with what there is." >&2
  exit 0
fi
if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: missing ${needed[*]} (Debian package names), and no apt-get to install them. Going on." >&2
  exit 0
fi
$as_root apt-get update -qq
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${needed[@]}"
