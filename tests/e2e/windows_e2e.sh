#!/usr/bin/env bash
# End to end on Windows terms: the .exe under Wine on a virtual X server, started from a folder
# with a Japanese name, reaches its title, makes SCORE.txt beside itself byte for byte as the
# Linux game does (but for the speed class it measures), refuses a second copy silently, shows
# the demo to its end in the time the model gives (within QD_DEMO_TOLERANCE_PERCENT, default
# 1 %), and quits on Esc with exit code 0.
# Usage: windows_e2e.sh <game .exe> <new SCORE.txt of the Linux game> [screenshot folder]
# Wine's environment (WINEPREFIX, HOME with a null sound device, WINEDEBUG) comes from the caller.
set -uo pipefail

exe=${1:?usage: windows_e2e.sh <game .exe> <expected SCORE.txt> [screenshot folder]}
expected=${2:?usage: windows_e2e.sh <game .exe> <expected SCORE.txt> [screenshot folder]}
shots=${3:-}
wine=${QD_WINE:-/usr/lib/wine/wine64}
demo_seconds=43.729
tolerance=${QD_DEMO_TOLERANCE_PERCENT:-1}

if [[ ${QD_E2E_INNER:-} != 1 ]]; then
  QD_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

# ---- inside the virtual X server ----
work=$(mktemp -d)
dir="$work/山田のゲーム"
mkdir -p "$dir"
cp "$exe" "$dir/quillamar-dervosk.exe"
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

screen_sum() { import -window root rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
shot() { [[ -n $shots ]] && mkdir -p "$shots" && import -window root "$shots/$1.png"; }
fail() {
  echo "FAIL: $*"
  [[ -s $work/game.log ]] && sed 's/^/game: /' "$work/game.log"
  exit 1
}
now() { date +%s.%N; }

blank=$(screen_sum)  # the empty screen, before any window
start_game() {
  (cd "$dir" && exec "$wine" ./quillamar-dervosk.exe) >>"$work/game.log" 2>&1 &
  pid=$!
}

# The title: something is drawn and the screen has stopped changing for two seconds.
settled() {
  local a b
  a=$(screen_sum); sleep 2; b=$(screen_sum)
  [[ $a == "$b" ]]
}
wait_for_title() {
  local _
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its title screen"
    if [[ $(screen_sum) != "$blank" ]] && settled; then return 0; fi
    sleep 1
  done
  fail "no title screen within a minute"
}
quit_with_escape() {
  local _ rc
  xdotool key Escape
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "Esc did not quit"
  wait "$pid"
  rc=$?
  pid=
  [[ $rc == 0 ]] || fail "the game exited with code $rc"
}

# First start: no SCORE.txt yet. The game makes it beside itself; its first line is the speed
# class this machine measured, the rest is byte for byte what the Linux game writes.
start_game
wait_for_title
shot title
[[ -f "$dir/SCORE.txt" ]] || fail "no SCORE.txt beside the program"
head -n 1 "$dir/SCORE.txt" | grep -qx $'[1-7]\r' || fail "SCORE.txt starts with no speed class"
cmp <(tail -n +2 "$dir/SCORE.txt") <(tail -n +2 "$expected") ||
  fail "SCORE.txt differs from the Linux game's"
quit_with_escape

# Second start with speed class 1 and five rows, whose demo the model times; the demo is never
# ranked, so the file must not change.
printf '1\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n15000,2,3,0,0,0\r\n18000,0,0,0,0,0\r\n' \
  >"$dir/SCORE.txt"
cp "$dir/SCORE.txt" "$work/SCORE.before"
start_game
wait_for_title
title=$(screen_sum)

# A second copy ends by itself, silently: no window, no message, the first one unchanged.
start=$(now)
timeout 60 "$wine" "$dir/quillamar-dervosk.exe" >"$work/second.out" 2>&1
second=$?
[[ $second == 0 ]] || fail "the second copy ended with code $second"
[[ ! -s "$work/second.out" ]] || fail "the second copy said: $(cat "$work/second.out")"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended when the second started"
[[ $(screen_sum) == "$title" ]] || fail "the second copy changed the screen"
echo "second copy refused in $(echo "$(now) - $start" | bc) s"

# DEMO is at game pixel (400, 500); 800x600 scaled to 1024x768 is a factor of 1.28.
xdotool mousemove 512 640 click 1
clicked=$(now)
sleep 10
running=$(screen_sum)
[[ $running != "$title" ]] || fail "the click on DEMO did not start the demo"
shot demo_running

# The demo's end: the moment after which the screen stands still for three seconds.
sleep 28
last=$(screen_sum)
changed=$(now)
ended=
while true; do
  kill -0 "$pid" 2>/dev/null || fail "the game ended during the demo"
  sum=$(screen_sum)
  t=$(now)
  if [[ $sum != "$last" ]]; then
    last=$sum
    changed=$t
  elif (($(echo "$t - $changed > 3" | bc))); then
    ended=$changed
    break
  fi
  (($(echo "$t - $clicked > 180" | bc))) && fail "the demo did not come to its end screen"
done
[[ $last != "$title" ]] || fail "the demo ended on the plain title screen"
shot demo_end
took=$(echo "$ended - $clicked" | bc)
echo "demo took $took s (model: $demo_seconds s)"
(($(echo "scale = 6; d = $took - $demo_seconds; if (d < 0) d = -d; d <= $demo_seconds * $tolerance / 100" | bc))) ||
  fail "the demo took $took s, more than $tolerance % off $demo_seconds s"

quit_with_escape
cmp -s "$dir/SCORE.txt" "$work/SCORE.before" || fail "the demo changed SCORE.txt"
echo "PASS: title from a Japanese folder, SCORE.txt as on Linux, second copy refused, demo in $took s, Esc quit with 0"
