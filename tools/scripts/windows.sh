#!/usr/bin/env bash
# The Windows build: installs the cross tools, builds SDL2, SDL2_mixer and SDL2_image from
# Debian's source packages into a cache (cmake/sdl.cmake), cross-builds the game and its tests
# with mingw-w64 (the CMake preset windows), runs the tests under Wine through ctest, makes
# the portable zip and the installer and checks them, and runs the end-to-end checks under
# Wine. Usage: tools/scripts/windows.sh [deps|sdl|sdl-checks|build|test|e2e|package|all]
# (default all); deps installs the packages and the deb-src entry and stops; sdl-checks renews
# the SDL builds' stale configure-check answers and proves that each answers file changes no
# configure result.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/deps.sh

QD_PACKAGES=(
  cmake ninja-build pkg-config dpkg-dev ccache
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
  wine wine64 nsis zip unzip xvfb xauth xdotool imagemagick openbox bc passwd python3
)
QD_WIN_BUILD="${QD_WIN_BUILD:-build-windows}"

windows_build() {
  qd_sdl windows && qd_configure windows "$QD_WIN_BUILD" &&
    cmake --build "$QD_WIN_BUILD" -j "${QD_JOBS:-2}"
}

# ctest starts Wine's session before the first test and ends it after the last.
windows_test() {
  ctest --test-dir "$QD_WIN_BUILD" --output-on-failure -j "${QD_JOBS:-2}"
}

# The .exe under Wine on a virtual X server (tests/e2e/windows_e2e.sh), in the environment the
# build gives its tests (wine.env); the title's picture goes to $QD_SHOTS_DIR when it is set.
# A new prefix's first boot leaves its desktop without a display, where the game's window
# cannot open: the session is booted and ended first (ctest's Wine fixtures alone), so that the
# game starts Wine's session inside the X server. The demo's pace is judged by the game's own
# account (pace_check.exe on its step trace), as on Linux and in the browser; its wall time is
# timed by bench/pace/demo_pace.sh.
windows_e2e() {
  local exe="$QD_WIN_BUILD/quillamar-dervosk.exe" shots="${QD_SHOTS_DIR:-$QD_WIN_BUILD/e2e-shots}"
  local wine_env
  mapfile -t wine_env <"$QD_WIN_BUILD/wine.env"
  ctest --test-dir "$QD_WIN_BUILD" -R '^wine_session_' >/dev/null || return 1
  env "${wine_env[@]}" bash tests/e2e/windows_e2e.sh "$exe" tests/e2e/new_score.txt \
    "$QD_WIN_BUILD/tests/pace_check.exe" "$shots" || return 1
  # The warnings and a second copy under a window manager, in a session of their own.
  ctest --test-dir "$QD_WIN_BUILD" -R '^wine_session_stop$' >/dev/null || return 1
  env "${wine_env[@]}" bash tests/e2e/windows_front_e2e.sh "$exe" "$shots"
}

# The portable zip and the installer (cpack), their sizes, and their checks.
windows_package() {
  (cd "$QD_WIN_BUILD" && cpack -C RelWithDebInfo -B packages >/dev/null) || return 1
  local f
  for f in "$QD_WIN_BUILD"/packages/*.zip "$QD_WIN_BUILD"/packages/*.exe; do
    echo "$(basename "$f"): $(stat -c %s "$f") bytes"
  done
  bash tests/e2e/windows_package_e2e.sh "$QD_WIN_BUILD/packages"
}

declare -A QD_STAGES=([build]=windows_build [test]="windows_build && windows_test"
  [e2e]="windows_build && windows_e2e" [package]="windows_build && windows_package"
  [all]="windows_build && windows_test && windows_package && windows_e2e")

qd_stages windows "$@"; exit $?  # one line: an edit of this file while it runs never runs a changed tail
