#!/usr/bin/env bash
# End to end on Windows terms: the .exe under Wine on a virtual X server, started from a folder
# with a Japanese name, reaches its title, makes SCORE.txt beside itself byte for byte as the
# Linux game does (but for the speed class it measures), refuses a second copy silently, shows
# the demo to its end at the model's pace by its own account (its step trace, judged by
# pace_check.exe as on Linux; how late a busy machine made it is printed, never judged here),
# quits on Esc with exit code 0, saves a screenshot on F12 and quits with 0 when its window is
# closed. The screen is watched through a few rows of pixels (screen_rows.py): under Wine,
# grabbing the whole screen again and again held the game's presents back.
# Usage: windows_e2e.sh <game .exe> <new SCORE.txt of the Linux game> <pace_check.exe>
#        [screenshot folder]
# Wine's environment (WINEPREFIX, HOME with a null sound device, WINEDEBUG) comes from the caller.
set -uo pipefail

usage="usage: windows_e2e.sh <game .exe> <expected SCORE.txt> <pace_check.exe> [screenshot folder]"
exe=${1:?$usage}
expected=${2:?$usage}
pace_check=${3:?$usage}
shots=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
wine=${QD_WINE:-/usr/lib/wine/wine64}
# The demo's periods at speed class 1: the approach, the pause and the scripted ride.
demo_ms=43729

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

rows() { python3 "$here/screen_rows.py" "$@"; }
screen_sum() { rows sum; }
shot() { [[ -n $shots ]] && mkdir -p "$shots" && import -window root "$shots/$1.png"; }
fail() {
  echo "FAIL: $*"
  [[ -s $work/game.log ]] && sed 's/^/game: /' "$work/game.log"
  exit 1
}
now() { date +%s.%N; }
# The Windows path of a file in the work folder (Wine's drive Z: is the root).
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }

blank=$(screen_sum)  # the empty screen, before any window
# start_game [NAME=VALUE...]: the game under Wine, with those variables set.
start_game() {
  (cd "$dir" && exec env "$@" "$wine" ./quillamar-dervosk.exe) >>"$work/game.log" 2>&1 &
  pid=$!
}

# The title: something is drawn and the screen has stopped changing for two seconds.
settled() { rows still 2 20 >/dev/null; }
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
start_game "QD_STEP_TRACE=$(windows_path "$work/steps.txt")"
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
sleep 10
running=$(screen_sum)
[[ $running != "$title" ]] || fail "the click on DEMO did not start the demo"
shot demo_running

# A class-1 demo takes 3.2 s of approach, 1 s of pause and 39.5 s of ride: wait most of it,
# then for the demo-end screen to stand still for three seconds. A ride that never ends keeps
# it moving.
sleep 25
ended=$(rows still 3 180) || fail "the demo did not come to its end screen"
kill -0 "$pid" 2>/dev/null || fail "the game ended during the demo"
[[ ${ended%% *} != "$title" ]] || fail "the demo ended on the plain title screen"
shot demo_end
# The game writes its account of the demo's time when it ends: where the time went (the
# "steps:" lines), then the verdict on its pace.
quit_with_escape
sed -n 's/^# */steps: /p' "$work/steps.txt"
pace=$("$wine" "$pace_check" "$(windows_path "$work/steps.txt")" "$demo_ms" 2>&1 | tr -d '\r')
verdict=$?
echo "$pace"
took=$(sed -n 's/^pace: wall \([0-9.]*\) ms.*/\1/p' <<<"$pace")
[[ -n $took ]] || fail "pace_check read no step trace"
[[ $verdict == 0 ]] || fail "the demo's pace is the program's fault (above)"
took=$(printf %.2f "$(echo "$took / 1000" | bc -l)")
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
