#!/usr/bin/env bash
# An install into a temporary prefix holds exactly the expected files, the desktop entry and
# the AppStream metadata pass their validators, the entry's command and icon are installed,
# and the manual page renders without a warning.
# Usage: install_test.sh <build folder> <app id>
set -uo pipefail
SKIP=77
build=${1:?usage: install_test.sh <build folder> <app id>}
id=${2:?}
source "$(dirname "$0")/expected_files.sh"
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

bindir=$(grep -E '^QD_INSTALL_BINDIR:' "$build/CMakeCache.txt" | cut -d= -f2)
got=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
want=$(qd_expected_files "$id" "$bindir" quillamar-dervosk.6)
if [[ $got != "$want" ]]; then
  fail "the install tree differs from the expected files"
  diff <(echo "$want") <(echo "$got") | sed 's/^/  /'
fi
[[ -x $prefix/$bindir/quillamar-dervosk ]] || fail "the installed program is not executable"

desktop=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate reports: $out"
# The entry starts the installed program and names the installed icon.
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop" | cut -d' ' -f1)
[[ -x $prefix/$bindir/$exec_cmd ]] || fail "Exec=$exec_cmd is not the installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ $icon == "$id" ]] || fail "Icon=$icon is not the application id"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "Categories is not Game;ArcadeGame;"
grep -qx 'Terminal=false' "$desktop" || fail "the entry asks for a terminal"
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  head -c 24 "$png" | od -An -tx1 | tr -d ' \n' | grep -q "^89504e47" || fail "$png is not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [[ $dims == "${size}x${size}" ]] || fail "$png is $dims, not ${size}x${size}"
done

metainfo=$prefix/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"

page=$prefix/share/man/man6/quillamar-dervosk.6
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man -l warns: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS OPTIONS CONTROLS FILES DIAGNOSTICS; do
  grep -q "^$section" <<<"$text" || fail "the manual page has no $section section"
done

# Every warning the game can show is explained, in its own words.
source_dir=$(grep -E '^QuillamarDervosk_SOURCE_DIR:' "$build/CMakeCache.txt" | cut -d= -f2)
while IFS= read -r warning; do
  grep -qF "$warning" "$page" || fail "the manual page does not explain: $warning"
done < <(grep -o '"[^"]*"' "$source_dir/shell/warnings.h" | tr -d '"' |
           grep -vx -e 'Quillamar Dervosk' -e 'VbDSnd.Dll')

[[ $failures == 0 ]] && echo "install tree, desktop entry, metainfo and manual page pass"
exit $((failures > 0))
