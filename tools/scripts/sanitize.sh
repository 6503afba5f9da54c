#!/usr/bin/env bash
# The sanitizer pass: builds everything except the benchmarks with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (Debug, assertions on; the CMake preset asan)
# in a folder of its own and runs every test there, the end-to-end demo under Xvfb included with
# the sanitized game. Any sanitizer report, from a test or from a program a test starts, fails the run.
#
# Usage: tools/scripts/sanitize.sh [--build-only] [build folder] [-- ctest arguments]
#   tools/scripts/sanitize.sh                       # build-asan, every test
#   tools/scripts/sanitize.sh build-asan -- -R besttimes
#   tools/scripts/sanitize.sh --build-only          # build-asan built, no test run
# QD_WERROR=ON makes warnings errors (on by default when CI is set).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/deps.sh
qd_build_only_args "$@"
set -- "${args[@]}"
dir=build-asan
if [[ $# -gt 0 && $1 != -- ]]; then dir=$1; shift; fi
[[ ${1:-} == -- ]] && shift
root=$(pwd)

# The preset asan: clang, Debug, AddressSanitizer and UndefinedBehaviorSanitizer with undefined
# behaviour stopping the program at its first report, and the standard library's own checks.
qd_configure asan "$dir" OFF
cmake --build "$dir" -j "$(nproc)"
[[ $build_only == 1 ]] && exit 0

# Every sanitized process writes its reports to a file of its own under reports/ as well as
# stopping with an error. A test that expects a program it starts to fail would otherwise
# hide that program's report behind the failure it expected.
reports="$root/$dir/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
common="log_path=$reports/report:log_exe_name=1:print_stacktrace=1:handle_abort=1"
export ASAN_OPTIONS="$common:detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="$common:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/scripts/lsan.supp:print_suppressions=0"

status=0
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -LE bench "$@" 2>&1 |
  tee "$dir/ctest.log" || status=$?

# A skipped test ran nothing under the sanitizers (the end-to-end demo skips without Xvfb).
if grep -q 'Skipped' "$dir/ctest.log"; then
  echo "sanitize.sh: some tests were skipped:" >&2
  grep 'Skipped' "$dir/ctest.log" >&2
  status=1
fi
shopt -s nullglob
found=("$reports"/*)
if [[ ${#found[@]} -gt 0 ]]; then
  for report in "${found[@]}"; do
    echo "==== sanitizer report: ${report#"$root"/}" >&2
    cat "$report" >&2
  done
  echo "sanitize.sh: ${#found[@]} sanitizer report(s), see above" >&2
  status=1
fi
[[ $status == 0 ]] && echo "sanitize.sh: every test passed with no sanitizer report"
exit "$status"
