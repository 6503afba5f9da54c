#!/usr/bin/env bash
# A time-limited libFuzzer run of the SCORE.txt parser (target score_fuzz), the ghost file
# parser (target ghost_fuzz) and the ghost link decoder (target ghost_link_fuzz), clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, each started from its committed seeds
# (tests/fuzz/corpus/, tests/fuzz/ghost_corpus/, tests/fuzz/ghost_link_corpus/) and given a third
# of the time. A crash, a leak, a broken round trip or an input that takes longer than the
# per-input limit fails the run; the input that did it is left in <build folder>/fuzz-artifacts/.
# Add that input to the target's corpus folder together with its fix.
#
# Usage: tools/scripts/fuzz.sh [--build-only] [seconds in all, default 60] [build folder,
# default build-fuzz]; --build-only builds the three targets and runs nothing.
# QD_WERROR=ON makes warnings errors (on by default when CI is set).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/deps.sh
qd_build_only_args "$@"
set -- "${args[@]}"
seconds=${1:-60}
dir=${2:-build-fuzz}

# The preset fuzz: optimised like a release build but with assertions left on.
qd_configure fuzz "$dir" OFF
cmake --build "$dir" --target score_fuzz ghost_fuzz ghost_link_fuzz -j "$(nproc)"
[[ $build_only == 1 ]] && exit 0

artifacts="$dir/fuzz-artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
share=$(( (seconds + 2) / 3 ))

# target, seed folder: the fuzzer adds the inputs it finds to its first corpus folder, so it
# gets a scratch copy and the committed seeds change only by hand.
run_target() {
  local corpus="$scratch/$1"
  mkdir -p "$corpus"
  cp "$2"/* "$corpus/"
  "$dir/besttimes/fuzz/$1" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
}
run_target score_fuzz tests/fuzz/corpus
run_target ghost_fuzz tests/fuzz/ghost_corpus
run_target ghost_link_fuzz tests/fuzz/ghost_link_corpus
echo "fuzz.sh: ${share} s of fuzzing for each parser found no fault"
