#!/usr/bin/env bash
# The Windows build: installs the cross tools, builds SDL2, SDL2_mixer and SDL2_image from
# Debian's source packages into a cache, cross-builds the game and its tests with mingw-w64,
# runs the tests and the end-to-end checks under Wine, and makes the portable zip and the
# installer. Usage: tools/scripts/windows.sh [deps|sdl|sdl-checks|build|test|e2e|package|all]
# (default all); deps installs the packages and the deb-src entry and stops; sdl-checks renews
# the SDL builds' stale configure-check answers and proves that each answers file changes no
# configure result.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/deps.sh
source tools/scripts/source_build.sh

QD_PACKAGES=(
  cmake ninja-build pkg-config dpkg-dev ccache
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
  wine wine64 nsis zip unzip xvfb xauth xdotool imagemagick openbox bc passwd python3
)
QD_WIN_TOOLCHAIN="$PWD/cmake/mingw-w64-x86_64.cmake"
QD_WIN_PREFIX="$QD_CACHE_DIR/mingw-w64-x86_64"
QD_WIN_BUILD="${QD_WIN_BUILD:-build-windows}"

# The configure checks' answers for mingw-w64: the compiler and its runtime, the Windows
# headers and import libraries, and the assembler and linker it calls.
QD_CHECKS_SYSTEM=mingw-w64-x86_64
QD_CHECKS_COMPILER=x86_64-w64-mingw32-gcc-posix
QD_CHECKS_PACKAGES="gcc-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
  mingw-w64-common mingw-w64-x86-64-dev binutils-mingw-w64-x86-64"

# SDL2 with its Windows video and audio back ends, then SDL2_mixer with WAV only and
# SDL2_image with its own BMP, GIF and PNG loaders, all static.
windows_sdl() {
  qd_ensure_deb_src
  windows_sdl_each qd_source_build
  qd_write_helper_pc_files "$QD_WIN_PREFIX" Windows
}

# Runs $1 (qd_source_build or qd_checks_verify) for each of the three packages, in order.
windows_sdl_each() {
  local step=$1
  QD_SOURCE_CHAIN=""
  "$step" libsdl2 "$QD_WIN_TOOLCHAIN" "$QD_WIN_PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
  "$step" libsdl2-mixer "$QD_WIN_TOOLCHAIN" "$QD_WIN_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON
  # VENDORED keeps the configure step from looking for a system libpng; the PNG loader is
  # the built-in one (stb_image), so nothing vendored is built.
  "$step" libsdl2-image "$QD_WIN_TOOLCHAIN" "$QD_WIN_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

# Wine in a prefix of the script's own (never the player's ~/.wine), with a home whose ALSA
# default is the null device: WASAPI opens only with a sound card or that.
QD_WINE=/usr/lib/wine/wine64
QD_WINESERVER=/usr/lib/wine/wineserver64
windows_wine_env() {
  export WINEPREFIX="$QD_CACHE_DIR/wine-prefix"
  export WINEARCH=win64
  # -all alone hides a missing DLL (the program just ends with 53).
  export WINEDEBUG=-all,err+module
  export WINEDLLOVERRIDES="mscoree,mshtml="
  QD_WINE_HOME="$QD_CACHE_DIR/wine-home"
  mkdir -p "$QD_WINE_HOME"
  echo 'pcm.!default { type null }' >"$QD_WINE_HOME/.asoundrc"
}

# Starts Wine's server and its first boot once, their output away from the caller's pipes:
# ctest would otherwise wait for ever on the service processes that hold them.
windows_wine_start() {
  windows_wine_env
  HOME="$QD_WINE_HOME" "$QD_WINESERVER" -p >/dev/null 2>&1 </dev/null || true
  HOME="$QD_WINE_HOME" "$QD_WINE" wineboot >/dev/null 2>&1 </dev/null || true
}

# Ends Wine's session in the prefix and waits until it has ended.
windows_wine_stop() {
  HOME="$QD_WINE_HOME" "$QD_WINESERVER" -k >/dev/null 2>&1 || true
  HOME="$QD_WINE_HOME" "$QD_WINESERVER" -w >/dev/null 2>&1 || true
}

# Runs a Windows program under Wine with the script's prefix: windows_wine PROGRAM ARGS...
windows_wine() {
  HOME="$QD_WINE_HOME" "$QD_WINE" "$@"
}

# Cross-builds the game and its unit tests (the CMake preset windows, whose toolchain file
# finds SDL in $QD_WIN_PREFIX); ctest runs the tests through Wine.
windows_build() {
  windows_sdl
  windows_wine_env
  qd_configure windows "$QD_WIN_BUILD" && cmake --build "$QD_WIN_BUILD" -j "${QD_JOBS:-2}"
}

windows_test() {
  windows_wine_start
  local rc=0
  ctest --test-dir "$QD_WIN_BUILD" --output-on-failure -j "${QD_JOBS:-2}" || rc=$?
  return $rc
}

# The .exe under Wine on a virtual X server (tests/e2e/windows_e2e.sh); the title's picture
# goes to $QD_SHOTS_DIR when it is set. The session windows_wine_start boots has no display,
# and a new prefix's first boot leaves its desktop without one, where the game's window cannot
# open: that session is ended, so that the game starts Wine's session inside the X server. The
# demo's pace is judged by the game's own account (pace_check.exe on its step trace), as on
# Linux and in the browser; its wall time is timed by bench/pace/demo_pace.sh.
windows_e2e() {
  windows_wine_start
  windows_wine_stop
  local exe="$QD_WIN_BUILD/quillamar-dervosk.exe"
  local shots="${QD_SHOTS_DIR:-$QD_WIN_BUILD/e2e-shots}"
  HOME="$QD_WINE_HOME" bash tests/e2e/windows_e2e.sh "$exe" tests/e2e/new_score.txt \
    "$QD_WIN_BUILD/tests/pace_check.exe" "$shots" || return 1
  # The warnings and a second copy under a window manager, in a session of their own.
  windows_wine_stop
  bash tests/e2e/windows_front_e2e.sh "$exe" "$shots"
}

# The portable zip and the installer (cpack), and their sizes.
windows_package() {
  (cd "$QD_WIN_BUILD" && cpack -C RelWithDebInfo -B packages >/dev/null) || return 1
  local f
  for f in "$QD_WIN_BUILD"/packages/*.zip "$QD_WIN_BUILD"/packages/*.exe; do
    echo "$(basename "$f"): $(stat -c %s "$f") bytes"
  done
  windows_package_checks && windows_installer_test
}

# What the packages promise: the zip under 3 MB with the program, README.txt and the
# licence; the program stripped, under 6 MB, needing only Windows' own DLLs.
windows_package_checks() {
  local zip exe dlls listing
  zip=$(ls "$QD_WIN_BUILD"/packages/*.zip)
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
windows_installer_test() {
  local installer
  installer=$(ls "$QD_WIN_BUILD"/packages/*.exe)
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

main() {
  local stage=${1:-all}
  qd_install_missing
  case $stage in
    deps) qd_ensure_deb_src ;;
    sdl) windows_sdl ;;
    sdl-checks) windows_sdl && windows_sdl_each qd_checks_verify ;;
    build) windows_build ;;
    test) windows_build && windows_test ;;
    e2e) windows_build && windows_e2e ;;
    package) windows_build && windows_package ;;
    all) windows_build && windows_test && windows_package && windows_e2e ;;
    *) echo "unknown stage $stage" >&2; return 2 ;;
  esac
}

main "$@"; exit $?  # one line: an edit of this file while it runs never runs a changed tail
