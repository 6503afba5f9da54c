#!/usr/bin/env bash
# A time-limited libFuzzer run of the SCORE.txt parser (target score_fuzz, clang with
# AddressSanitizer and UndefinedBehaviorSanitizer), started from the committed seeds in
# tests/fuzz/corpus/. A crash, a leak, a broken round trip or an input that takes longer than
# the per-input limit fails the run; the input that did it is left in <build folder>/fuzz-artifacts/.
# Add that input to tests/fuzz/corpus/ together with its fix.
#
# Usage: tools/scripts/fuzz.sh [seconds, default 60] [build folder, default build-fuzz]
# QD_WERROR=ON makes warnings errors (on by default when CI is set).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/deps.sh
qd_install_missing

seconds=${1:-60}
dir=${2:-build-fuzz}

# Optimised like a release build but with assertions left on.
qd_configure_clang "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DQD_FUZZ=ON -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF -DQD_BUILD_TOOLS=OFF
cmake --build "$dir" --target score_fuzz -j "$(nproc)"

# The fuzzer adds the inputs it finds to its first corpus folder: give it a scratch copy so
# that the committed seeds change only by hand.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp tests/fuzz/corpus/* "$corpus/"
artifacts="$dir/fuzz-artifacts"
mkdir -p "$artifacts"

"$dir/besttimes/fuzz/score_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
echo "fuzz.sh: ${seconds} s of fuzzing found no fault"
