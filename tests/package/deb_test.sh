#!/usr/bin/env bash
# The Debian package: cpack makes quillamar-dervosk_<version>_<arch>.deb with the expected
# control fields and files, and lintian warns of nothing; unpacked into a root-owned tree,
# the program that the menu entry starts reaches its title under Xvfb and keeps SCORE.txt only
# in the data folder of the player who runs it, root or an ordinary user.
# Usage: deb_test.sh <build folder> <app id> <version>
set -uo pipefail
SKIP=77
build=${1:?usage: deb_test.sh <build folder> <app id> <version>}
id=${2:?}
version=${3:?}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/expected_files.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done
if [[ $(id -u) == 0 ]] && ! command -v setpriv >/dev/null; then
  echo "SKIP: setpriv is needed to run the game as an ordinary user too"
  exit $SKIP
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# ---- the package ----
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/pack/quillamar-dervosk_${version}_${arch}.deb
[[ -f $deb ]] || { echo "FAIL: no $(basename "$deb")"; ls "$work/pack"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == quillamar-dervosk ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version is $(field Version)"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is $(field Architecture)"
[[ $(field Section) == games ]] || fail "Section is $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] || fail "Maintainer is $(field Maintainer)"
# Depends comes from dpkg-shlibdeps: the libraries the binary links, with versions.
depends=$(field Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libstdc++6; do
  [[ ", $depends" == *", $lib (>= "* ]] || fail "Depends lacks $lib: $depends"
done
description=$(field Description)
[[ $(head -n1 <<<"$description") == "Ride a ball along a rail track at the speed you choose" ]] ||
  fail "short description: $(head -n1 <<<"$description")"
[[ $(wc -l <<<"$description") -ge 4 ]] || fail "the long description is missing"
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"

got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
want=$({ qd_expected_files "$id" games quillamar-dervosk.6.gz
         echo share/doc/quillamar-dervosk/changelog.gz; } | sort)
if [[ $got != "$want" ]]; then
  fail "the package's files differ from the expected ones"
  diff <(echo "$want") <(echo "$got") | sed 's/^/  /'
fi

# Debian's own checker finds nothing to warn of (it is skipped only where it is not installed).
if command -v lintian >/dev/null; then
  out=$(lintian --fail-on error,warning "$deb" 2>&1) ||
    fail "lintian: $out"
fi

# ---- the unpacked package, started as the menu entry starts it ----
# Owned by root and writable by root alone, as /usr/games is: read-only for an ordinary user,
# while root passes any write test. Either way the program keeps SCORE.txt in that player's
# data folder and writes nothing into the package.
root=$work/root
dpkg-deb -x "$deb" "$root"
chown -R 0:0 "$root" 2>/dev/null
chmod -R go-w "$root"
exec_cmd=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
chmod 755 "$work"

# play <who> <home> [command prefix...]: starts the program as <who> from /, waits for the
# still title, quits with Esc and checks what it wrote.
play() {
  local who=$1 home=$2
  shift 2
  local run=$home.run
  mkdir -p "$home" "$run"
  touch "$work/before"
  cat >"$run.sh" <<INNER
#!/usr/bin/env bash
# Inside the virtual X server: start the program, wait for the still title, quit with Esc.
export HOME=$home XDG_RUNTIME_DIR=$run SDL_AUDIODRIVER=dummy PATH=$root/usr/games:\$PATH
unset XDG_DATA_HOME
cd /
$exec_cmd &
pid=\$!
for _ in \$(seq 1 40); do
  kill -0 \$pid 2>/dev/null || { wait \$pid; echo "ended early with \$?"; exit 1; }
  xdotool search --name '^Quillamar Dervosk\$' >/dev/null 2>&1 && break
  sleep 1
done
# The title stands still for two seconds, judged by a few rows of pixels: grabbing the whole
# screen again and again would slow the game it watches.
python3 $run.rows.py still 2 40 >/dev/null || echo "the screen did not stand still"
import -window root "$run/title.png"
xdotool key Escape
for _ in \$(seq 1 50); do kill -0 \$pid 2>/dev/null || break; sleep 0.2; done
kill \$pid 2>/dev/null && { echo "Esc on the title did not quit"; exit 1; }
wait \$pid
INNER
  chmod 755 "$run.sh"
  install -m 644 "$here/../e2e/screen_rows.py" "$run.rows.py"
  # A private runtime folder, as a desktop session gives: the single-instance lock goes there.
  chmod 700 "$run"
  [[ $# -gt 0 ]] && chown -R nobody:nogroup "$home" "$run"
  "$@" xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash "$run.sh" >"$run.log" 2>&1
  local status=$?
  [[ $status == 0 ]] || { fail "$who: the unpacked game did not start and quit cleanly ($status)"; cat "$run.log"; }

  # The still title differs from a black screen (the program drew its picture).
  local colours
  colours=$(convert "$run/title.png" -format '%k' info: 2>/dev/null || echo 0)
  [[ $colours -gt 16 ]] || fail "$who: the screen on the title shows $colours colours"

  local score=$home/.local/share/quillamar-dervosk/SCORE.txt
  [[ -f $score ]] || fail "$who: no SCORE.txt in the data folder"
  local written
  written=$(cd "$home" && find . -type f | sed 's|^\./||')
  [[ $written == .local/share/quillamar-dervosk/SCORE.txt ]] ||
    fail "$who: the game wrote into the home folder: $written"
  local changed
  changed=$(find "$root" -newer "$work/before" | head)
  [[ -z $changed ]] || fail "$who: the game wrote into the package root: $changed"
  if [[ -f $score ]]; then
    local class
    class=$(head -n1 "$score" | tr -d '\r')
    [[ $class =~ ^[1-7]$ && $(wc -l <"$score") == 6 ]] || fail "$who: SCORE.txt is not a measured file: $(cat "$score")"
  fi
}

if [[ $(id -u) == 0 ]]; then
  play root "$work/root-home"
  play "an ordinary user" "$work/home" setpriv --reuid=nobody --regid=nogroup --clear-groups
else
  chmod -R a-w "$root"
  play "$(id -un)" "$work/home"
  chmod -R u+w "$root"
fi

[[ $failures == 0 ]] && echo "package $(basename "$deb") checks and runs from its unpacked root"
exit $((failures > 0))
