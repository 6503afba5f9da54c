#!/usr/bin/env bash
# The real executable's command line: exit codes, which stream gets what, and that a bad
# command line ends before any window (no display is offered, so trying to open one would
# end with the display error and exit code 1 instead of 2).
# Under a virtual X server, --window opens a window of the picture's size and --fullscreen
# covers the screen.
# Usage: command_line_test.sh <game binary> <version>
set -uo pipefail
bin=${1:?usage: command_line_test.sh <game binary> <version>}
version=${2:?}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

# expect <exit code> <stdout pattern or -> <stderr pattern or -> <args...>
expect() {
  local code=$1 want_out=$2 want_err=$3
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" "$@" >"$out" 2>"$err"
  local got=$?
  local ok=1
  [[ $got == "$code" ]] || ok=0
  if [[ $want_out == - ]]; then [[ ! -s $out ]] || ok=0; else grep -qE -e "$want_out" "$out" || ok=0; fi
  if [[ $want_err == - ]]; then [[ ! -s $err ]] || ok=0; else grep -qE -e "$want_err" "$err" || ok=0; fi
  if [[ $ok == 0 ]]; then
    echo "FAIL: $* -> exit $got (want $code)"
    sed 's/^/  stdout: /' "$out"
    sed 's/^/  stderr: /' "$err"
    failures=$((failures + 1))
  fi
}

expect 0 '^Usage: quillamar-dervosk \[OPTION\]\.\.\.$' - --help
expect 0 '--window' - -h
expect 0 "^Quillamar Dervosk \\(quillamar-dervosk\\) ${version//./\\.}$" - --version
expect 0 'quillamar-dervosk' - -V
expect 2 - "^quillamar-dervosk: unrecognized option '--bogus'$" --bogus
expect 2 - "^Try 'quillamar-dervosk --help' for more information\\.$" --bogus
expect 2 - "^quillamar-dervosk: unexpected argument 'extra'$" --window extra
expect 2 - "doesn't allow an argument" --fullscreen=no
expect 2 - "invalid option -- 'q'" -q
# The error is one line and the hint another: nothing more.
lines=$(env -u DISPLAY "$bin" --bogus 2>&1 >/dev/null | wc -l)
if [[ $lines != 2 ]]; then
  echo "FAIL: a bad option printed $lines lines, not the reason and the hint"
  failures=$((failures + 1))
fi
# A good command line does try the display (and reports that there is none).
expect 1 - 'cannot start the display' --window

# --window and --fullscreen under a virtual X server: the window's size says which one.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -f "$out" "$err"; rm -rf "$work"' EXIT
  cp "$bin" "$work/game"
  printf '1\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n18000,0,0,0,0,0\r\n' \
    >"$work/SCORE.txt"
  cat >"$work/sizes.sh" <<'INNER'
cd "$1"
for option in --window --fullscreen; do
  XDG_RUNTIME_DIR=$1 SDL_AUDIODRIVER=dummy ./game "$option" &
  pid=$!
  size=
  for _ in $(seq 1 50); do
    id=$(xdotool search --onlyvisible --name '^Quillamar Dervosk$' 2>/dev/null | head -n1)
    [[ -n $id ]] && size=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p') && break
    sleep 0.2
  done
  echo "$option $size"
  kill "$pid"; wait "$pid"
done
INNER
  sizes=$(xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash "$work/sizes.sh" "$work" 2>/dev/null)
  for want in "--window 800x600" "--fullscreen 1024x768"; do
    grep -qxF -e "$want" <<<"$sizes" || {
      echo "FAIL: expected $want, got: $sizes"
      failures=$((failures + 1))
    }
  done
fi

[[ $failures == 0 ]] && echo "command line: all cases pass"
exit $((failures > 0))
