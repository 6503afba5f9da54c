#!/usr/bin/env bash
# End to end: the real game under a virtual X server shows its demo to the end and quits on
# Esc with exit code 0, leaving SCORE.txt byte for byte as it was. The demo's pace is judged by
# the game's own account (its step trace, QD_STEP_TRACE) with pace_check: the periods it asked
# for are the model's, its timer aimed each wait where it should and slept no longer as a
# rule, no step's work needed more processor time than its period. How late a busy machine
# made the demo is printed, never judged here (bench/pace/demo_pace.sh times it). The screen is
# watched through a few rows of pixels (screen_rows.py): grabbing the whole screen again and
# again would slow the game it watches.
# Usage: demo_e2e.sh <game binary> <pace_check binary> [folder for the screenshots]
set -uo pipefail

SKIP=77
usage="usage: demo_e2e.sh <game binary> <pace_check binary> [screenshot folder]"
bin=${1:?$usage}
pace_check=${2:?$usage}
shots=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# The demo's periods at speed class 1: the approach, the pause and the scripted ride.
demo_ms=43729

if [[ ${QD_E2E_INNER:-} != 1 ]]; then
  [[ -x $bin ]] || { echo "SKIP: the game binary $bin was not built"; exit $SKIP; }
  [[ -x $pace_check ]] || { echo "SKIP: $pace_check was not built"; exit $SKIP; }
  for tool in xvfb-run xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
  done
  QD_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

# ---- inside the virtual X server ----
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$bin" "$work/game"
# Speed class 1 and five rows; the demo is never ranked, so the file must not change.
printf '1\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n15000,2,3,0,0,0\r\n18000,0,0,0,0,0\r\n' \
  >"$work/SCORE.txt"
cp "$work/SCORE.txt" "$work/SCORE.before"

rows() { python3 "$here/screen_rows.py" "$@"; }
# The rows' checksum once they have stood still for $1 seconds (within $2 seconds).
still() { local out; out=$(rows still "$1" "$2") || return 1; echo "${out%% *}"; }
shot() { [[ -n $shots ]] && mkdir -p "$shots" && import -window root "$shots/$1.png"; }
fail() { echo "FAIL: $*"; exit 1; }

# A runtime folder of its own keeps the single-instance lock apart from other copies that
# other test runs may have started.
(cd "$work" && XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy QD_STEP_TRACE="$work/steps.txt" \
  exec ./game) &
pid=$!

# The title: the window is up and the screen has stopped changing for two seconds.
for _ in $(seq 1 60); do
  xdotool search --name '' >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its title screen"
  sleep 0.5
done
title=$(still 2 60) || fail "the title screen did not come to rest"
kill -0 "$pid" 2>/dev/null || fail "the game ended before its title screen"
shot title

# DEMO is at game pixel (400, 500); 800x600 scaled to 1024x768 is a factor of 1.28.
xdotool mousemove 512 640 click 1

# Ten seconds in, the ride is moving: the screen is neither the title nor still.
sleep 10
running=$(rows sum)
[[ $running != "$title" ]] || fail "the click on DEMO did not start the demo"
sleep 0.5
[[ $(rows sum) != "$running" ]] || fail "the demo ride is not moving"
shot demo_running

# A class-1 demo takes 3.2 s of approach, 1 s of pause and 39.5 s of ride: wait most of it,
# then for the demo-end screen to stand still. A ride that never ends keeps it moving.
sleep 25
ended=$(still 3 180) || fail "the demo did not come to its end screen"
kill -0 "$pid" 2>/dev/null || fail "the game ended during the demo"
# The demo-end screen carries the demo headlines where the title has its logo.
[[ $ended != "$title" ]] || fail "the demo ended on the plain title screen"
shot demo_end

xdotool key Escape
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "Esc on the demo-end screen did not quit"
wait "$pid"
rc=$?
pid=
[[ $rc == 0 ]] || fail "the game exited with code $rc"
cmp -s "$work/SCORE.txt" "$work/SCORE.before" || fail "SCORE.txt changed"
# The game wrote its account of the demo's time as it ended.
"$pace_check" "$work/steps.txt" "$demo_ms" || fail "the demo's pace is the program's fault (above)"
echo "PASS: demo shown to its end at the model's pace, Esc quit with code 0, SCORE.txt unchanged"
