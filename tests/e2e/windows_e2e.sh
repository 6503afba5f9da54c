#!/usr/bin/env bash
# End to end on Windows terms: the .exe under Wine on a virtual X server, started from a folder
# with a Japanese name, reaches its title, makes SCORE.txt beside itself byte for byte as the
# Linux game does (but for the speed class it measures), refuses a second copy silently, shows
# the demo to its end in the time the model gives (within QD_DEMO_TOLERANCE_PERCENT, default
# 1 %), quits on Esc with exit code 0, saves a screenshot on F12 and quits with 0 when its
# window is closed.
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
# start_game [NAME=VALUE...]: the game under Wine, with those variables set.
start_game() {
  (cd "$dir" && exec env "$@" "$wine" ./quillamar-dervosk.exe) >>"$work/game.log" 2>&1 &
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
# The game ends within ten seconds with exit code 0: wait_for_exit <what ended it>.
wait_for_exit() {
  local _ rc
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "$1 did not quit"
  wait "$pid"
  rc=$?
  pid=
  [[ $rc == 0 ]] || fail "the game exited with code $rc after $1"
}
quit_with_escape() {
  xdotool key Escape
  wait_for_exit Esc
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
# The game's own account of where the demo's time went goes to the log (QD_STEP_TRACE).
start_game "QD_STEP_TRACE=Z:${work//\//\\}\\steps.txt"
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
# The click lands while xdotool runs, which takes a tenth of a second under load: the middle.
before=$(now)
xdotool mousemove 512 640 click 1
clicked=$(echo "($before + $(now)) / 2" | bc -l)
sleep 10
running=$(screen_sum)
[[ $running != "$title" ]] || fail "the click on DEMO did not start the demo"
shot demo_running

# The demo's end: the moment after which the screen stands still for three seconds. A
# capture takes a tenth of a second or more; a change seen by one happened after the previous
# capture began and before this one began, so the middle of the two is taken (the time after a
# capture would count the capture's own length into the demo).
sleep 28
polled=$(now)
last=$(screen_sum)
changed=$polled
ended=
while true; do
  kill -0 "$pid" 2>/dev/null || fail "the game ended during the demo"
  t=$(now)
  sum=$(screen_sum)
  if [[ $sum != "$last" ]]; then
    last=$sum
    changed=$(echo "($polled + $t) / 2" | bc -l)
  elif (($(echo "$t - $changed > 3" | bc))); then
    ended=$changed
    break
  fi
  polled=$t
  (($(echo "$t - $clicked > 180" | bc))) && fail "the demo did not come to its end screen"
done
[[ $last != "$title" ]] || fail "the demo ended on the plain title screen"
shot demo_end
took=$(printf %.2f "$(echo "$ended - $clicked" | bc -l)")
echo "demo took $took s (model: $demo_seconds s)"
# The game writes its account of the demo's time when it ends: it is shown before the verdict.
quit_with_escape
sed -n 's/^# */steps: /p' "$work/steps.txt"
(($(echo "scale = 6; d = $took - $demo_seconds; if (d < 0) d = -d; d <= $demo_seconds * $tolerance / 100" | bc))) ||
  fail "the demo took $took s, more than $tolerance % off $demo_seconds s"
cmp -s "$dir/SCORE.txt" "$work/SCORE.before" || fail "the demo changed SCORE.txt"

# Third start: F12 saves the title as an 800x600 PNG where the game says (the player's
# Pictures folder), and closing the window as a window manager's close button does ends the
# game with 0, its times kept.
start_game
wait_for_title
# Twice: the second goes into the folder the first made.
for shot in 1 2; do
  xdotool key F12
  saved=
  for _ in $(seq 1 50); do
    saved=$(sed -n 's/^quillamar-dervosk: screenshot saved to //p' "$work/game.log" | sed -n "${shot}p" | tr -d '\r')
    [[ -n $saved ]] && break
    sleep 0.2
  done
  [[ -n $saved ]] || fail "F12 number $shot saved no screenshot"
  picture=$("$wine" winepath -u "$saved" 2>/dev/null | tr -d '\r')
  [[ -f $picture ]] || fail "no screenshot at $saved ($picture)"
  format=$(identify -format '%m %w %h' "$picture" 2>&1)
  [[ -n $shots ]] && mkdir -p "$shots" && cp "$picture" "$shots/f12.png"
  rm -f "$picture"
  [[ $format == "PNG 800 600" ]] || fail "the screenshot is not an 800x600 PNG: $format"
done
echo "screenshot saved to $saved"
window=$(xdotool search --onlyvisible --name '^Quillamar Dervosk$' | head -n 1)
[[ -n $window ]] || fail "no window named Quillamar Dervosk"
python3 "$(dirname "$0")/close_window.py" "$window" || fail "the window could not be asked to close"
wait_for_exit "closing the window"
cmp -s "$dir/SCORE.txt" "$work/SCORE.before" || fail "closing the window changed SCORE.txt"
echo "PASS: title from a Japanese folder, SCORE.txt as on Linux, second copy refused, demo in $took s, Esc quit with 0, F12 screenshot, closing the window quit with 0"
