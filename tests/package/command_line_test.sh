#!/usr/bin/env bash
# The real executable's command line: exit codes, which stream gets what, and that a bad
# command line ends before any window (no display is offered, so trying to open one would
# end with the display error and exit code 1 instead of 2).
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

[[ $failures == 0 ]] && echo "command line: all cases pass"
exit $((failures > 0))
