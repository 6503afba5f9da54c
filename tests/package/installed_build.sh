#!/usr/bin/env bash
# Configures and builds the game as a distribution would for its package
# (-DQD_INSTALLED_BUILD=ON) in a folder of its own, for the Debian package test.
# Usage: installed_build.sh <source folder> <build folder> <generator> <build type> [launcher]
set -euo pipefail
src=${1:?usage: installed_build.sh <source> <build> <generator> <build type> [launcher]}
out=${2:?}
generator=${3:?}
type=${4:?}
launcher=${5:-}
if [[ ! -f $out/CMakeCache.txt ]]; then
  cmake -S "$src" -B "$out" -G "$generator" -DCMAKE_BUILD_TYPE="$type" \
    ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher"} \
    -DQD_INSTALLED_BUILD=ON -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF -DQD_BUILD_TOOLS=OFF >/dev/null
fi
# Two jobs: the machine's other work goes on meanwhile.
cmake --build "$out" --target quillamar-dervosk -j 2
