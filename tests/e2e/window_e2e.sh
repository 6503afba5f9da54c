#!/usr/bin/env bash
# End to end under a window manager: on a 1920x1080 desktop with openbox, Alt+Enter turns the
# fullscreen title into a centred window of the picture's size that shows the title at once,
# with no further input; Alt+Enter again covers the desktop with the same screen as before.
# Usage: window_e2e.sh <game binary> [folder for the screenshots]
set -uo pipefail

SKIP=77
bin=${1:?usage: window_e2e.sh <game binary> [screenshot folder]}
shots=${2:-}

if [[ ${QD_E2E_INNER:-} != 1 ]]; then
  [[ -x $bin ]] || { echo "SKIP: the game binary $bin was not built"; exit $SKIP; }
  for tool in xvfb-run xdotool import compare convert openbox python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
  done
  QD_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$bin" "$shots"
fi

# ---- inside the virtual X server ----
work=$(mktemp -d)
pid=
wm=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
shot() { [[ -n $shots ]] && mkdir -p "$shots" && cp "$1" "$shots/$2.png"; }

openbox --config-file /dev/null >/dev/null 2>&1 &
wm=$!
sleep 1
kill -0 "$wm" 2>/dev/null || fail "openbox did not start"

cp "$bin" "$work/game"
printf '1\r\n4523,0,4,5,2,3\r\n6000,1,0,0,0,0\r\n12345,2,0,3,4,5\r\n15000,2,3,0,0,0\r\n18000,0,0,0,0,0\r\n' \
  >"$work/SCORE.txt"
(cd "$work" && XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy exec ./game) &
pid=$!

# The screen has stood still for two seconds, judged by a few rows of pixels (screen_rows.py):
# grabbing the whole screen again and again would slow the game it watches.
settled() { python3 "$(dirname "$0")/screen_rows.py" still 2 20 >/dev/null; }
# How different two pictures of the same size are: 0 (equal) .. 1.
difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }
below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d != "" && d < limit) }'; }

wid=
for _ in $(seq 1 60); do
  wid=$(xdotool search --name 'Quillamar' 2>/dev/null | head -1)
  [[ -n $wid ]] && settled && break
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its title screen"
  sleep 0.5
done
[[ -n $wid ]] || fail "no game window"
import -window root "$work/full.png"
shot "$work/full.png" openbox_fullscreen_title
# The title as the player sees it, back at 800x600: the middle 1440x1080 of the desktop.
convert "$work/full.png" -crop 1440x1080+240+0 +repage -resize '800x600!' "$work/title.png"

xdotool key --window "$wid" alt+Return
sleep 3  # no further input: the window system's events alone must bring the picture
import -window root "$work/windowed.png"
shot "$work/windowed.png" openbox_windowed_title
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "windowed: ${WIDTH}x${HEIGHT} at ${X},${Y}"
[[ $WIDTH == 800 && $HEIGHT == 600 ]] || fail "the window is ${WIDTH}x${HEIGHT}, not 800x600"
# Centred on the desktop, give or take the window's frame.
(( X > 500 && X < 620 && Y > 180 && Y < 300 )) || fail "the window is not centred (${X},${Y})"
# The window's own contents as the X server holds them (its frame left out).
import -window "$wid" "$work/inside.png"
d=$(difference "$work/inside.png" "$work/title.png")
echo "window against the title: RMSE $d"
below "$d" 0.06 || fail "the window does not show the title picture (RMSE $d)"
# The same measure tells the title from a black window.
convert -size 800x600 xc:black "$work/black.png"
below "$(difference "$work/black.png" "$work/title.png")" 0.06 && fail "the title is too dark to check"

xdotool key --window "$wid" alt+Return
sleep 3
import -window root "$work/again.png"
shot "$work/again.png" openbox_fullscreen_again
d=$(difference "$work/again.png" "$work/full.png")
echo "fullscreen again against the first fullscreen: RMSE $d"
below "$d" 0.01 || fail "fullscreen again is not the first fullscreen screen (RMSE $d)"

xdotool key --window "$wid" Escape
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "Esc on the title did not quit"
wait "$pid"
rc=$?
pid=
[[ $rc == 0 ]] || fail "the game exited with code $rc"
echo "PASS: Alt+Enter under openbox shows the title in a centred window and back in fullscreen"
