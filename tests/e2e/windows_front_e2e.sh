#!/usr/bin/env bash
# The .exe under Wine on a virtual X server with a window manager (openbox), as a player meets
# it: with no sound device its warning stands in front of the full-screen game with the
# keyboard, Enter closes it and the game goes on silently to its title (Esc there ends it with
# 0); a broken SCORE.txt's warning takes Enter too (exit code 1, the file untouched); a second
# copy puts the running one in front of another program's window before it ends.
# Usage: windows_front_e2e.sh <game .exe> [screenshot folder]
# WINEPREFIX and WINEDEBUG come from the caller; HOME is this script's own, without the ALSA
# null device, so that Windows' sound finds no device.
set -uo pipefail

exe=${1:?usage: windows_front_e2e.sh <game .exe> [screenshot folder]}
shots=${2:-}
wine=${QD_WINE:-/usr/lib/wine/wine64}
wineserver=${QD_WINESERVER:-/usr/lib/wine/wineserver64}

if [[ ${QD_E2E_INNER:-} != 1 ]]; then
  for tool in xvfb-run xdotool xprop openbox display; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
  done
  QD_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

# ---- inside the virtual X server ----
work=$(mktemp -d)
dir="$work/game"
mkdir -p "$dir" "$work/home"
cp "$exe" "$dir/quillamar-dervosk.exe"
export HOME=$work/home
pid= wmpid= other=
failures=0
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $other ]] && kill "$other" 2>/dev/null
  "$wineserver" -k >/dev/null 2>&1
  [[ -n $wmpid ]] && kill "$wmpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [[ -s $work/game.log ]] && sed 's/^/game: /' "$work/game.log" | tail -n 20
  failures=$((failures + 1))
}

openbox >/dev/null 2>&1 &
wmpid=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

focused() { xdotool getwindowfocus 2>/dev/null; }
active() { xdotool getactivewindow 2>/dev/null; }
# find_window <caption> <seconds>: the id of the visible window of that caption.
find_window() {
  local id _
  for _ in $(seq 1 $(($2 * 5))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
# has_keyboard <window>: the window becomes the window manager's active one with the focus.
has_keyboard() {
  local _
  for _ in $(seq 1 50); do
    [[ $(focused) == "$1" && $(active) == "$1" ]] && return 0
    sleep 0.2
  done
  return 1
}
# keyboard_on <caption> <seconds>: the id of the window of that caption once it is the active
# one with the focus (the game may make its window twice while it picks its way of drawing).
keyboard_on() {
  local id _
  for _ in $(seq 1 $(($2 * 5))); do
    id=$(focused)
    if [[ -n $id && $(active) == "$id" && $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}
start_game() {
  (cd "$dir" && exec "$wine" ./quillamar-dervosk.exe) >>"$work/game.log" 2>&1 &
  pid=$!
}
# ends_with <code> <what>: the game ends within 20 s with that exit code.
ends_with() {
  local _ rc
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$2: the game did not end"
    kill "$pid"
  fi
  wait "$pid"
  rc=$?
  pid=
  [[ $rc == "$1" ]] || fail "$2: exit code $rc, not $1"
}
# quit_from_title <what>: Esc on the title ends the game; Esc before the title is ready does
# nothing, so it is pressed while the game's window has the keyboard until the game ends.
quit_from_title() {
  local game _
  game=$(keyboard_on 'Quillamar Dervosk' 60) ||
    { fail "$1: the game's window does not have the keyboard"; return; }
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    [[ $(focused) == "$game" ]] && xdotool key Escape
    sleep 1
  done
  ends_with 0 "$1"
}
score() {
  printf '1\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n' \
    >"$dir/SCORE.txt"
}

# 1. No sound device: the warning in front, with the keyboard; Enter; the game goes on.
score
start_game
if warning=$(find_window VbDSnd.Dll 90); then
  has_keyboard "$warning" || fail "no sound: the warning is not in front with the keyboard (focus $(focused), active $(active), warning $warning)"
  [[ -n $shots ]] && mkdir -p "$shots" && import -window root "$shots/wine-no-sound-warning.png"
  xdotool key Return
  quit_from_title "no sound"
else
  fail "no sound: no warning"
fi

# 2. A broken SCORE.txt: its warning takes Enter; the game ends with 1, the file untouched.
printf 'not a speed class\r\n' >"$dir/SCORE.txt"
cp "$dir/SCORE.txt" "$work/SCORE.before"
start_game
if warning=$(find_window 'Quillamar Dervosk' 60); then
  has_keyboard "$warning" || fail "broken SCORE.txt: the warning is not in front with the keyboard"
  [[ -n $shots ]] && import -window root "$shots/wine-score-warning.png"
  xdotool key Return
  ends_with 1 "broken SCORE.txt"
  cmp -s "$dir/SCORE.txt" "$work/SCORE.before" || fail "broken SCORE.txt: the file changed"
else
  fail "broken SCORE.txt: no warning"
fi

# 3. A second copy puts the running one in front of another program's window.
# A home whose ALSA default is the null device: no sound warning this time.
mkdir -p "$work/home-sound"
echo 'pcm.!default { type null }' >"$work/home-sound/.asoundrc"
export HOME=$work/home-sound
score
start_game
if game=$(keyboard_on 'Quillamar Dervosk' 90); then
  display -title 'another program' -size 320x200 xc:gray >/dev/null 2>&1 &
  other=$!
  program=$(find_window 'another program' 30)
  has_keyboard "$program" || fail "second copy: the other program did not come in front"
  timeout 60 "$wine" "$dir/quillamar-dervosk.exe" >"$work/second.out" 2>&1
  has_keyboard "$game" || fail "second copy: the running copy did not come in front (active $(active), game $game)"
  kill "$other"
  other=
  quit_from_title "second copy"
else
  fail "second copy: the first copy's window did not come up with the keyboard (focus $(focused), active $(active), game ${game:-none})"
fi

[[ $failures == 0 ]] && echo "PASS: under Wine the warnings stand in front with the keyboard and take Enter, and a second copy brings the first forward"
exit $((failures > 0))
