#!/usr/bin/env bash
# The demo's wall time on each system against the model's 43.729 s (the goal: within 1 % on a
# quiet machine, on every system; QD_DEMO_TOLERANCE_PERCENT sets another bound). Each system
# runs the real demo through its end-to-end check (Linux under Xvfb, the .exe under Wine, the
# page in Chromium), whose game writes its own account of the demo: the wall time here is the
# game's, from the first step's start to the last wait's return, read with the monotonic clock.
# The checks judge the program's pace themselves; this benchmark judges the machine's.
# Usage: bench/pace/demo_pace.sh [linux] [wine] [chromium]    (all three by default)
# The Linux game and pace_check come from $QD_BUILD (default build/); Wine and Chromium use
# tools/scripts/windows.sh and web.sh, which build what is missing.
set -uo pipefail
cd "$(dirname "$0")/../.."

model_ms=43729
tolerance=${QD_DEMO_TOLERANCE_PERCENT:-1}
build=${QD_BUILD:-build}
systems=("$@")
((${#systems[@]})) || systems=(linux wine chromium)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

run() {
  case $1 in
    linux) bash tests/e2e/demo_e2e.sh "$build/quillamar-dervosk" "$build/tests/pace_check" ;;
    wine) tools/scripts/windows.sh e2e ;;
    chromium) QD_E2E_ONLY='^demo' tools/scripts/web.sh e2e ;;
    *) echo "unknown system $1 (linux, wine or chromium)"; return 2 ;;
  esac
}

failed=0
for system in "${systems[@]}"; do
  echo "---- $system: load average $(cut -d' ' -f1-3 /proc/loadavg)"
  run "$system" >"$log" 2>&1
  rc=$?
  grep -E '^(pace|demo took|FAIL)' "$log"
  wall=$(sed -n 's/^pace: wall \([0-9.]*\) ms.*/\1/p' "$log" | tail -n 1)
  if [[ -z $wall ]]; then
    echo "$system: no demo timed (exit status $rc); the check's output:"
    tail -n 30 "$log"
    failed=1
    continue
  fi
  verdict=$(awk -v w="$wall" -v m="$model_ms" -v t="$tolerance" 'BEGIN {
    d = w - m; p = 100 * d / m; a = d < 0 ? -d : d
    printf "%.3f s, %+.3f s (%+.2f %%) off the model'\''s %.3f s: %s\n", w / 1000, d / 1000, p,
           m / 1000, a <= m * t / 100 ? "within " t " %" : "MORE than " t " % off" }')
  echo "$system: demo $verdict"
  [[ $verdict == *within* ]] || failed=1
  ((rc == 0)) || { echo "$system: its end-to-end check failed (exit status $rc)"; failed=1; }
done
exit $failed
