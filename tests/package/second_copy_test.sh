#!/usr/bin/env bash
# A second copy started while one runs ends at once with 0 and, before it ends, brings the
# running copy's window in front of another program's window, with the keyboard, under a window
# manager (openbox, icewm) on a virtual X server.
# Usage: second_copy_test.sh <game binary>
set -uo pipefail
SKIP=77
bin=${1:?usage: second_copy_test.sh <game binary>}

if [[ ${QD_SECOND_INNER:-} != 1 ]]; then
  [[ -x $bin ]] || { echo "SKIP: the game binary $bin was not built"; exit $SKIP; }
  for tool in xvfb-run xdotool xprop display openbox icewm; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
  done
  status=0
  for wm in openbox icewm; do
    QD_SECOND_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$bin" "$wm" || status=1
  done
  exit $status
fi

# ---- inside the virtual X server ----
wm=${2:?}
work=$(mktemp -d)
chmod 700 "$work"
pid= other= wmpid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $other ]] && kill "$other" 2>/dev/null
  [[ -n $wmpid ]] && kill "$wmpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL ($wm): $*"; exit 1; }

"$wm" >/dev/null 2>&1 &
wmpid=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
find_window() {
  local id _
  for _ in $(seq 1 $(($2 * 5))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
has_keyboard() {
  local _
  for _ in $(seq 1 50); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" && $(xdotool getactivewindow 2>/dev/null) == "$1" ]] &&
      return 0
    sleep 0.2
  done
  return 1
}

cp "$bin" "$work/game"
printf '1\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n' \
  >"$work/SCORE.txt"
# Both copies share the player's private runtime folder, where the lock lives.
run() { (cd "$work" && XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy exec "$@"); }
run ./game 2>"$work/first.err" &
pid=$!
game=$(find_window 'Quillamar Dervosk' 30) || fail "no game window"
has_keyboard "$game" || fail "the game's window did not get the keyboard"
display -title 'another program' -size 320x200 xc:gray >/dev/null 2>&1 &
other=$!
program=$(find_window 'another program' 30) || fail "the other program's window did not come up"
has_keyboard "$program" || fail "the other program did not take the keyboard"

run timeout 30 ./game >"$work/second.out" 2>&1
code=$?
[[ $code == 0 ]] || fail "the second copy ended with $code"
[[ ! -s $work/second.out ]] || fail "the second copy said: $(cat "$work/second.out")"
has_keyboard "$game" ||
  fail "the running copy did not come in front (active $(xdotool getactivewindow 2>/dev/null), game $game)"
kill -0 "$pid" 2>/dev/null || fail "the running copy ended"
echo "PASS ($wm): a second copy ended with 0 and brought the running one in front with the keyboard"
