#!/bin/sh
# CTest's emulator for the Windows build: wine_run.sh CACHE_FOLDER PROGRAM ARGS... runs PROGRAM
# under Wine in the cache folder's own prefix (never the player's ~/.wine), with a home whose
# ALSA default is the null device: WASAPI opens only with a sound card or that. Wine's server
# and boot start with their output away from the caller's pipes, as ctest would otherwise wait
# for ever on the service processes that hold them.
set -eu
cache=$1
shift
export WINEPREFIX="$cache/wine-prefix" WINEARCH=win64 HOME="$cache/wine-home"
# -all alone hides a missing DLL (the program just ends with 53).
export WINEDEBUG=-all,err+module WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"
(
  flock 9
  echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
  /usr/lib/wine/wineserver64 -p >/dev/null 2>&1 </dev/null || true
  /usr/lib/wine/wine64 wineboot >/dev/null 2>&1 </dev/null || true
) 9>"$cache/.wine-lock"
exec /usr/lib/wine/wine64 "$@"
