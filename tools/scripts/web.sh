#!/usr/bin/env bash
# The browser build: installs Debian's emscripten, builds SDL2, SDL2_mixer and SDL2_image from
# Debian's source packages into a cache with emscripten, builds the game as a static page and
# tests it. Usage: tools/scripts/web.sh [sdl|all] (default all).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/deps.sh
source tools/scripts/source_build.sh

QD_PACKAGES=(cmake ninja-build pkg-config dpkg-dev ccache emscripten nodejs)
QD_WEB_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
QD_WEB_PREFIX="$QD_CACHE_DIR/emscripten"

# Debian's emscripten runs its JavaScript tools with the system's node modules.
export NODE_PATH=/usr/share/nodejs

# SDL2 with its emscripten video, audio, timer and file back ends, then SDL2_mixer with WAV
# only and SDL2_image with its own BMP, GIF and PNG loaders, all static.
web_sdl() {
  qd_ensure_deb_src
  QD_SOURCE_CHAIN=""
  qd_source_build libsdl2 "$QD_WEB_TOOLCHAIN" "$QD_WEB_PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
  qd_source_build libsdl2-mixer "$QD_WEB_TOOLCHAIN" "$QD_WEB_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON \
    -DCMAKE_FIND_ROOT_PATH="$QD_WEB_PREFIX"
  qd_source_build libsdl2-image "$QD_WEB_TOOLCHAIN" "$QD_WEB_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DCMAKE_FIND_ROOT_PATH="$QD_WEB_PREFIX"
}

stage="${1:-all}"
case "$stage" in
  sdl) qd_install_missing && web_sdl ;;
  all) qd_install_missing && web_sdl ;;
  *) echo "usage: $0 [sdl|all]" >&2; exit 2 ;;
esac
