#!/usr/bin/env bash
# The Windows packages that cpack made, checked as a player meets them; the installer runs
# under Wine in a prefix of its own.
# Usage: windows_package_e2e.sh <folder with the zip and the installer>
set -euo pipefail
packages=${1:?usage: windows_package_e2e.sh <folder with the zip and the installer>}
QD_WINE=${QD_WINE:-/usr/lib/wine/wine64}
QD_WINESERVER=${QD_WINESERVER:-/usr/lib/wine/wineserver64}

# What the packages promise: the zip under 3 MB with the program, README.txt and the
# licence; the program stripped, under 6 MB, needing only Windows' own DLLs.
package_checks() {
  local zip exe dlls listing
  zip=$(ls "$packages"/*.zip)
  (($(stat -c %s "$zip") < 3 * 1024 * 1024)) || { echo "the zip is 3 MB or more" >&2; return 1; }
  listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt README.txt quillamar-dervosk.exe " ] ||
    { echo "the zip holds: $listing" >&2; return 1; }
  exe=$(mktemp -d)
  unzip -q "$zip" quillamar-dervosk.exe -d "$exe"
  (($(stat -c %s "$exe/quillamar-dervosk.exe") < 6 * 1024 * 1024)) ||
    { echo "the program is 6 MB or more" >&2; return 1; }
  echo "quillamar-dervosk.exe (stripped): $(stat -c %s "$exe/quillamar-dervosk.exe") bytes"
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe/quillamar-dervosk.exe" |
    awk '/DLL Name:/ { print tolower($3) }' | sort -u | tr '\n' ' ')
  rm -rf "$exe"
  echo "imports: $dlls"
  local dll
  for dll in $dlls; do
    case $dll in
      advapi32.dll | cfgmgr32.dll | gdi32.dll | imm32.dll | kernel32.dll | msvcrt.dll | ole32.dll | \
        oleaut32.dll | setupapi.dll | shell32.dll | user32.dll | version.dll | winmm.dll | \
        api-ms-win-*) ;;
      *) echo "the program needs $dll, which Windows does not carry" >&2; return 1 ;;
    esac
  done
}

# The installer under Wine: a silent install under Program Files, with a Start-menu entry and
# the mark of an installed copy beside the program; the installed game keeps its times in
# %APPDATA% and writes nothing beside itself, whether its folder is writable (as Wine's Program
# Files is to its user) or not; a silent uninstall removes the program and its folder and leaves
# the times. Wine lets root write everywhere, so under root this runs as a plain user of its own.
installer_test() {
  local installer
  installer=$(ls "$packages"/*.exe)
  local as=() user
  user=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    user=qd-wine-player
    id "$user" >/dev/null 2>&1 || useradd --system --create-home "$user"
    as=(runuser -u "$user" --)
  fi
  local top
  top=$(mktemp -d)
  chmod 755 "$top"
  mkdir -p "$top/home"
  echo 'pcm.!default { type null }' >"$top/home/.asoundrc"
  cp "$installer" "$top/setup.exe"
  [ "$(id -u)" -eq 0 ] && chown -R "$user" "$top"
  local env=(env HOME="$top/home" WINEPREFIX="$top/prefix" WINEARCH=win64
    WINEDEBUG=-all,err+module WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=)
  local run=("${as[@]}" "${env[@]}")
  local dir="$top/prefix/drive_c/Program Files/Quillamar Dervosk"
  local data="$top/prefix/drive_c/users/$user/AppData/Roaming/Quillamar Dervosk"
  local times="$data/SCORE.txt"
  local rc=0
  (
    set -e
    "${run[@]}" "$QD_WINESERVER" -p >/dev/null 2>&1 </dev/null
    "${run[@]}" "$QD_WINE" wineboot -i >/dev/null 2>&1 </dev/null
    "${run[@]}" "$QD_WINE" "$top/setup.exe" /S >/dev/null 2>&1 </dev/null
    [ -f "$dir/quillamar-dervosk.exe" ] || { echo "not installed in Program Files" >&2; exit 1; }
    [ -f "$dir/Uninstall.exe" ] || { echo "no uninstaller" >&2; exit 1; }
    [ -f "$dir/installed.txt" ] || { echo "no mark of an installed copy" >&2; exit 1; }
    find "$top/prefix/drive_c" -path '*Start Menu*' -name 'Quillamar Dervosk.lnk' | grep -q . ||
      { echo "no Start-menu entry" >&2; exit 1; }
    local rights listing
    listing=$(ls -A "$dir")
    for rights in writable read-only; do
      [ $rights = read-only ] && chmod a-w "$dir"
      rm -rf "$data"
      "${run[@]}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$QD_WINE" "$dir/quillamar-dervosk.exe" \
        >/dev/null 2>&1 </dev/null &
      for _ in $(seq 1 60); do [ -f "$times" ] && break; sleep 1; done
      "${run[@]}" "$QD_WINESERVER" -k >/dev/null 2>&1 || true
      wait || true
      [ -f "$times" ] || { echo "the installed game ($rights) kept no times in %APPDATA%" >&2; exit 1; }
      [ "$(ls -A "$dir")" = "$listing" ] ||
        { echo "the installed game ($rights) wrote beside itself: $(ls -A "$dir" | tr '\n' ' ')" >&2; exit 1; }
      "${run[@]}" "$QD_WINESERVER" -p >/dev/null 2>&1 </dev/null
    done
    chmod u+w "$dir"
    cp "$times" "$top/times.before"
    "${run[@]}" "$QD_WINE" "$dir/Uninstall.exe" /S >/dev/null 2>&1 </dev/null
    # The uninstaller runs on from a copy of itself; wait for it to finish.
    for _ in $(seq 1 60); do [ -e "$dir" ] || break; sleep 1; done
    [ ! -e "$dir" ] || { echo "the uninstaller left: $(ls -A "$dir" | tr '\n' ' ')" >&2; exit 1; }
    cmp "$times" "$top/times.before" || { echo "the uninstaller touched the times" >&2; exit 1; }
    echo "installer: installed and marked, times kept in %APPDATA% with Program Files writable and read-only, uninstalled without a trace, times still there"
  ) || rc=1
  "${run[@]}" "$QD_WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$top"
  return $rc
}

package_checks && installer_test
