#!/usr/bin/env bash
# End to end: the real game under a virtual X server shows its demo to the end and quits on
# Esc with exit code 0, leaving SCORE.txt byte for byte as it was.
# Usage: demo_e2e.sh <game binary> [folder for the screenshots]
set -uo pipefail

SKIP=77
bin=${1:?usage: demo_e2e.sh <game binary> [screenshot folder]}
shots=${2:-}

if [[ ${QD_E2E_INNER:-} != 1 ]]; then
  [[ -x $bin ]] || { echo "SKIP: the game binary $bin was not built"; exit $SKIP; }
  for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
  done
  QD_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$bin" "$shots"
fi

# ---- inside the virtual X server ----
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin" "$work/game"
# Speed class 1 and five rows; the demo is never ranked, so the file must not change.
printf '1\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n15000,2,3,0,0,0\r\n18000,0,0,0,0,0\r\n' \
  >"$work/SCORE.txt"
cp "$work/SCORE.txt" "$work/SCORE.before"

screen_sum() { import -window root rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
shot() { [[ -n $shots ]] && mkdir -p "$shots" && import -window root "$shots/$1.png"; }
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

# A runtime folder of its own keeps the single-instance lock apart from other copies that
# other test runs may have started.
(cd "$work" && XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy exec ./game) &
pid=$!

# The title: the window is up and the screen has stopped changing for two seconds.
settled() {
  local a b
  a=$(screen_sum); sleep 2; b=$(screen_sum)
  [[ $a == "$b" ]]
}
for _ in $(seq 1 30); do
  xdotool search --name '' >/dev/null 2>&1 && settled && break
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its title screen"
done
shot title
title=$(screen_sum)

# DEMO is at game pixel (400, 500); 800x600 scaled to 1024x768 is a factor of 1.28.
xdotool mousemove 512 640 click 1

# Ten seconds in, the ride is moving: the screen is neither the title nor still.
sleep 10
running=$(screen_sum)
[[ $running != "$title" ]] || fail "the click on DEMO did not start the demo"
sleep 0.5
[[ $(screen_sum) != "$running" ]] || fail "the demo ride is not moving"
shot demo_running

# A class-1 demo takes 3.2 s of approach, 1 s of pause and 39.5 s of ride: wait that long,
# then for the demo-end screen to stand still.
sleep 34
ended=0
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || fail "the game ended during the demo"
  if settled; then ended=1; break; fi
done
[[ $ended == 1 ]] || fail "the demo did not come to its end screen"
# The demo-end screen carries the demo headlines where the title has its logo.
[[ $(screen_sum) != "$title" ]] || fail "the demo ended on the plain title screen"
shot demo_end

xdotool key Escape
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then fail "Esc on the demo-end screen did not quit"; fi
wait "$pid"
rc=$?
[[ $rc == 0 ]] || fail "the game exited with code $rc"
cmp -s "$work/SCORE.txt" "$work/SCORE.before" || fail "SCORE.txt changed"
echo "PASS: demo shown to its end, Esc quit with code 0, SCORE.txt unchanged"
