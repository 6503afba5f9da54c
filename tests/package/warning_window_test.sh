#!/usr/bin/env bash
# The warnings in the game's own window, on X servers without Japanese fonts: Xvfb with its
# default fonts, and with only its built-in ones (where SDL's own box cannot even start). The
# window shows exactly the warning's carried picture: the Japanese text alone for a Japanese
# locale, with the English line under it for any other. Standard error gets the Japanese line,
# then the English one for a locale that is not Japanese. Enter, Space, Esc and a click on OK
# each end the program with the exit code the warning has always had. The warning holds the
# keyboard from the start, without a click, on a bare X server and under two window managers
# (openbox and icewm), and the game's full-screen window never covers it.
# Every key goes where the X server's focus is (XTEST), never to a window by its id: a window
# that has just closed would make the X server refuse the event.
# Usage: warning_window_test.sh <game binary> <assets folder>
set -uo pipefail
SKIP=77
bin=${1:?usage: warning_window_test.sh <game binary> <assets folder>}
assets=${2:?}

if [[ ${QD_WARN_INNER:-} != 1 ]]; then
  [[ -x $bin ]] || { echo "SKIP: the game binary $bin was not built"; exit $SKIP; }
  for tool in xvfb-run xdotool xprop xwininfo import compare openbox icewm; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
  done
  status=0
  # inner <server fonts> <mode> <locale> <all|one>: -noreset, for a run that connected while
  # the server resets after the last one would find no display. The screen is too small for
  # the game for "small", large enough otherwise.
  inner() {
    local fonts=$1 mode=$2 size=1024x768x24
    [[ $mode == small ]] && size=640x480x24
    echo "-- X server fonts: ${fonts:-the default ones}"
    QD_WARN_INNER=1 QD_WARN_FONTS=$fonts xvfb-run -a -s "-noreset $fonts -screen 0 $size" \
      bash "$0" "$bin" "$assets" "$mode" "$3" "$4" || status=1
  }
  for fonts in "" "-fp built-ins"; do
    for locale in C.UTF-8 ja_JP.UTF-8; do
      # A desktop too small for the game, an invalid SCORE.txt, and no sound device (that
      # warning does not end the game, which goes on to its title).
      for mode in small score sound; do
        ways=one
        [[ $mode == score && -z $fonts && $locale == C.UTF-8 ]] && ways=all
        inner "$fonts" "$mode" "$locale" "$ways"
      done
    done
  done
  exit $status
fi

# ---- inside the virtual X server ----
mode=${3:?}
locale=${4:?}
all_ways=${5:?}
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
    picture=WarnSmallScreen
    english='The screen is smaller than 800×600. Set it to 800×600 or more and start again.'
    ways=(Return)
    ;;
  score)
    text='　　　「 SCORE.TXT 」のデータが不正です！＝ 終了　　　'
    picture=WarnScoreInvalid
    english='SCORE.txt holds a value out of range. Correct the file or delete it.'
    # SIGTERM while the window is up ends the game by that signal, window and all.
    ways=(Return space Escape KP_Enter click sigterm)
    ;;
  sound)
    text='Direct Soundインターフェースが作成できません。'
    caption=VbDSnd.Dll
    picture=WarnNoSoundDevice
    english='No sound device could be opened. The game goes on without sound.'
    ways=(Return)
    audio=no-such-driver
    score_class=1
    # After OK the game reaches its title; Esc there quits with 0.
    want_code=0
    ;;
esac
[[ $all_ways == all ]] || ways=(Return)
# The OK button's centre in the window: lower by the English line's band when it is there.
ok_y=133
if [[ $locale == ja* ]]; then
  picture=$picture.gif
else
  picture=${picture}En.gif
  ok_y=$((133 + 26))
fi
what="$mode/$locale"

# The X window that has the keyboard, in decimal ("" when none).
focused() { xdotool getwindowfocus 2>/dev/null; }
# Whether the window manager lists the window among its windows and nothing keeps it out of
# the taskbar or the window switcher (a tool window, or one that asks to be skipped).
listed() {
  xprop -root _NET_CLIENT_LIST 2>/dev/null | tr -c '0-9a-fx\n' ' ' | tr ' ' '\n' |
    grep -qix "$(printf '0x%x' "$1")" || return 1
  ! xprop -id "$1" _NET_WM_STATE _NET_WM_WINDOW_TYPE 2>/dev/null |
    grep -qE 'SKIP_TASKBAR|SKIP_PAGER|WINDOW_TYPE_(UTILITY|TOOLBAR|TOOLTIP|POPUP_MENU)'
}
# Waits until the window manager has taken the screen (it names itself on the root window).
wm_ready() {
  local _
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}

# run_once <way> [window manager]
run_once() {
  local way=$1 wm=${2:-}
  local dir=$work/$way$wm label="$what/$way${wm:+ under $wm}"
  mkdir -p "$dir"
  # Private, so that it holds the game's lock: a shared fallback would let another game running
  # on the machine (another test's) refuse this one as a second copy.
  chmod 700 "$dir"
  cp "$bin" "$dir/game"
  printf '%s\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n' \
    "$score_class" >"$dir/SCORE.txt"
  cp "$dir/SCORE.txt" "$dir/SCORE.before"
  local wmpid=
  if [[ -n $wm ]]; then
    "$wm" >/dev/null 2>&1 &
    wmpid=$!
    wm_ready || fail "$label: $wm did not start"
  fi
  (cd "$dir" && unset LC_ALL LC_MESSAGES && LANG=$locale XDG_RUNTIME_DIR="$dir" \
    SDL_AUDIODRIVER=$audio exec ./game 2>"$dir/stderr") &
  local pid=$! wid= _
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1)
    [[ -n $wid ]] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
  done
  if [[ -z $wid ]]; then
    fail "$label: no warning window"
  else
    # The warning has the keyboard by itself: nothing here gives it the focus.
    for _ in $(seq 1 50); do
      [[ $(focused) == "$wid" ]] && break
      sleep 0.1
    done
    [[ $(focused) == "$wid" ]] || fail "$label: the warning does not have the keyboard"
    if [[ -n $wm ]]; then
      listed "$wid" || fail "$label: the warning is not among $wm's windows for its taskbar and Alt+Tab"
      [[ $(xdotool getactivewindow 2>/dev/null) == "$wid" ]] ||
        fail "$label: the warning is not $wm's active window"
    fi
    # Nothing covers it: the screen where the warning stands shows the warning's picture (the
    # part inside a window manager's frame is the window's own).
    local X= Y= differ= size
    # Where its pixels stand on the screen (xwininfo counts a manager's frame right).
    X=$(xwininfo -id "$wid" | sed -n 's/^ *Absolute upper-left X: *//p')
    Y=$(xwininfo -id "$wid" | sed -n 's/^ *Absolute upper-left Y: *//p')
    size=$(identify -format '%wx%h' "$assets/$picture")
    for _ in $(seq 1 20); do  # the first picture may still be on its way
      import -window root -crop "$size+$X+$Y" +repage "$dir/shown.png" 2>/dev/null
      differ=$(compare -metric AE "$dir/shown.png" "$assets/$picture" null: 2>&1)
      [[ $differ == 0 ]] && break
      sleep 0.2
    done
    [[ $differ == 0 ]] || fail "$label: the warning is covered or is not the picture ($differ pixels differ)"
    if [[ $way == click ]]; then
      # Pressing elsewhere does nothing; pressing OK closes it.
      xdotool mousemove $((X + 40)) $((Y + ok_y + 7)) click 1
      sleep 0.5
      kill -0 $pid 2>/dev/null || fail "$label: a click beside OK closed the window"
      xdotool mousemove $((X + 300)) $((Y + ok_y)) click 1
    elif [[ $way == sigterm ]]; then
      kill -TERM $pid
      for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
      kill -0 $pid 2>/dev/null && fail "$label: still running 2 s after SIGTERM"
      [[ -z $(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null) ]] ||
        fail "$label: the warning window outlived the game"
    else
      xdotool key "$way"
    fi
  fi
  if [[ $mode == sound ]]; then
    # The game goes on: its window comes back with the keyboard, and Esc on its title ends it
    # with 0. Esc before the title is ready does nothing, so it is pressed until the game ends.
    local game=
    for _ in $(seq 1 100); do
      game=$(focused)
      [[ -n $game && $game != "$wid" && $(xdotool getwindowname "$game" 2>/dev/null) == 'Quillamar Dervosk' ]] && break
      game=
      kill -0 $pid 2>/dev/null || break
      sleep 0.2
    done
    [[ -n $game ]] || fail "$label: the game's window did not take the keyboard back"
    for _ in $(seq 1 60); do
      kill -0 $pid 2>/dev/null || break
      [[ $(focused) == "$game" ]] && xdotool key Escape
      sleep 1
    done
  fi
  for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then
    fail "$label: the program did not end after OK"
    kill $pid
  fi
  wait $pid
  local code=$? want=$want_code
  [[ $way == sigterm ]] && want=$((128 + 15))  # ended by the signal itself
  [[ $code == "$want" ]] || fail "$label: exit code $code, not $want"
  # Standard error: the Japanese line, then the English one unless the locale is Japanese.
  local want_err="$caption: $text"
  [[ $locale == ja* ]] || want_err+=$'\n'"$caption: $english"
  [[ $(cat "$dir/stderr") == "$want_err" ]] ||
    fail "$label: standard error is not the warning's lines: $(cat "$dir/stderr")"
  cmp -s "$dir/SCORE.txt" "$dir/SCORE.before" || fail "$label: SCORE.txt changed"
  if [[ -n $wmpid ]]; then
    kill $wmpid 2>/dev/null
    wait $wmpid 2>/dev/null
    # The next manager is awaited by this mark, which a manager that ended may leave behind.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
  fi
  return 0
}

for way in "${ways[@]}"; do run_once "$way"; done
# Under a window manager the warning comes in front of the game's full-screen window and takes
# the keyboard, and appears in the manager's list of windows (its taskbar, Alt+Tab).
if [[ -z ${QD_WARN_FONTS:-} && $locale == C.UTF-8 && $mode != small ]]; then
  run_once Return openbox
  run_once Return icewm
fi

[[ $failures == 0 ]] && echo "warning window ($what): ${ways[*]} all close it with exit code $want_code"
exit $((failures > 0))
