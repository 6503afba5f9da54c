#!/usr/bin/env bash
# The warnings on a desktop where SDL cannot show its message box: an X server with only its
# built-in fonts. The game's own window shows the warning's picture, the line still goes to
# standard error, and Enter, Space, Esc and a click on OK each end the program with the exit
# code the warning has always had.
# Usage: warning_window_test.sh <game binary> <assets folder>
set -uo pipefail
SKIP=77
bin=${1:?usage: warning_window_test.sh <game binary> <assets folder>}
assets=${2:?}

if [[ ${QD_WARN_INNER:-} != 1 ]]; then
  [[ -x $bin ]] || { echo "SKIP: the game binary $bin was not built"; exit $SKIP; }
  for tool in xvfb-run xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
  done
  status=0
  # -noreset: a run that connected while the server resets after the last one would find
  # no display. A desktop too small for the game, and one large enough where SCORE.txt is
  # invalid.
  QD_WARN_INNER=1 xvfb-run -a -s "-noreset -fp built-ins -screen 0 640x480x24" \
    bash "$0" "$bin" "$assets" small || status=1
  QD_WARN_INNER=1 xvfb-run -a -s "-noreset -fp built-ins -screen 0 1024x768x24" \
    bash "$0" "$bin" "$assets" score || status=1
  # No sound device: the warning does not end the game, which goes on to its title.
  QD_WARN_INNER=1 xvfb-run -a -s "-noreset -fp built-ins -screen 0 1024x768x24" \
    bash "$0" "$bin" "$assets" sound || status=1
  exit $status
fi

# ---- inside the virtual X server ----
mode=${3:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

caption='Quillamar Dervosk'
audio=dummy
score_class=9
# Both warnings that end the game have always ended it with exit code 1.
want_code=1
case $mode in
  small)
    text='　　　このソフトは画面解像度が 800×600 以上でないと起動できません！＝ 終了　　　'
    picture=WarnSmallScreen.gif
    ways=(Return)
    ;;
  score)
    text='　　　「 SCORE.TXT 」のデータが不正です！＝ 終了　　　'
    picture=WarnScoreInvalid.gif
    # SIGTERM while the window is up ends the game by that signal, window and all.
    ways=(Return space Escape KP_Enter click sigterm)
    ;;
  sound)
    text='Direct Soundインターフェースが作成できません。'
    caption=VbDSnd.Dll
    picture=WarnNoSoundDevice.gif
    ways=(Return)
    audio=no-such-driver
    score_class=1
    # After OK the game reaches its title; Esc there quits with 0.
    want_code=0
    ;;
esac

# run_once <way> [with-wm]
run_once() {
  local way=$1 wm=${2:-}
  local dir=$work/$way$wm
  mkdir -p "$dir"
  cp "$bin" "$dir/game"
  printf '%s\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n' \
    "$score_class" >"$dir/SCORE.txt"
  cp "$dir/SCORE.txt" "$dir/SCORE.before"
  local wmpid=
  if [[ -n $wm ]]; then
    openbox >/dev/null 2>&1 &
    wmpid=$!
    sleep 1
  fi
  (cd "$dir" && XDG_RUNTIME_DIR="$dir" SDL_AUDIODRIVER=$audio exec ./game 2>"$dir/stderr") &
  local pid=$! wid=
  for _ in $(seq 1 50); do
    wid=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1)
    [[ -n $wid ]] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
  done
  if [[ -z $wid ]]; then
    fail "$mode/$way$wm: no warning window"
  else
    sleep 0.5
    # The window shows exactly the carried picture.
    import -window "$wid" "$dir/shown.png" 2>/dev/null
    local differ
    differ=$(compare -metric AE "$dir/shown.png" "$assets/$picture" null: 2>&1)
    [[ $differ == 0 ]] || fail "$mode/$way$wm: the window is not the picture ($differ pixels differ)"
    if [[ $way == click ]]; then
      # Pressing elsewhere does nothing; pressing OK (at 300, 133 of the window) closes it.
      xdotool mousemove --window "$wid" 40 140 click 1
      sleep 0.5
      kill -0 $pid 2>/dev/null || fail "$mode/$way$wm: a click beside OK closed the window"
      xdotool mousemove --window "$wid" 300 133 click 1
    elif [[ $way == sigterm ]]; then
      kill -TERM $pid
      for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
      kill -0 $pid 2>/dev/null && fail "$mode/$way$wm: still running 2 s after SIGTERM"
      [[ -z $(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null) ]] ||
        fail "$mode/$way$wm: the warning window outlived the game"
    else
      xdotool key --clearmodifiers "$way"
    fi
  fi
  if [[ $mode == sound ]]; then
    # The game goes on: its title comes up and takes the keyboard back.
    local a b
    for _ in $(seq 1 30); do
      a=$(import -window root rgb:- 2>/dev/null | md5sum); sleep 2
      b=$(import -window root rgb:- 2>/dev/null | md5sum)
      [[ $a == "$b" ]] && break
    done
    kill -0 $pid 2>/dev/null || fail "$mode/$way$wm: the game ended after a warning that lets it go on"
    xdotool key Escape
  fi
  for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then
    fail "$mode/$way$wm: the program did not end after OK"
    kill $pid
  fi
  wait $pid
  local code=$? want=$want_code
  [[ $way == sigterm ]] && want=$((128 + 15))  # ended by the signal itself
  [[ $code == "$want" ]] || fail "$mode/$way$wm: exit code $code, not $want"
  # SDL's own box failed (the line is written only then), and the player's line is there.
  grep -qxF "$caption: $text" "$dir/stderr" ||
    fail "$mode/$way$wm: standard error lacks the warning: $(cat "$dir/stderr")"
  cmp -s "$dir/SCORE.txt" "$dir/SCORE.before" || fail "$mode/$way$wm: SCORE.txt changed"
  [[ -n $wmpid ]] && kill $wmpid 2>/dev/null && wait $wmpid 2>/dev/null
  return 0
}

for way in "${ways[@]}"; do run_once "$way"; done
# With a window manager the window gets its frame and the keyboard from the manager.
if [[ $mode == score ]] && command -v openbox >/dev/null; then run_once Return -openbox; fi

[[ $failures == 0 ]] && echo "warning window ($mode): ${ways[*]} all close it with exit code $want_code"
exit $((failures > 0))
