# Toolchain for the Windows build (the "windows" preset): mingw-w64, with SDL2, SDL2_mixer and
# SDL2_image built static into the prefix QD_SDL_PREFIX (cmake/sdl.cmake puts them
# there), and the tests run under Wine. QD_SDL_PREFIX defaults to the build cache's folder,
# ${QD_CACHE_DIR:-$HOME/.cache/quillamar-dervosk-build}/mingw-w64-x86_64; Wine's prefix and home
# are beside it in that folder.
include(${CMAKE_CURRENT_LIST_DIR}/../mingw-w64-x86_64.cmake)

if(NOT QD_SDL_PREFIX)
  if(DEFINED ENV{QD_CACHE_DIR})
    set(QD_SDL_PREFIX $ENV{QD_CACHE_DIR}/mingw-w64-x86_64)
  else()
    set(QD_SDL_PREFIX $ENV{HOME}/.cache/quillamar-dervosk-build/mingw-w64-x86_64)
  endif()
endif()
set(QD_SDL_PREFIX ${QD_SDL_PREFIX} CACHE PATH "Prefix of the SDL libraries built for Windows")
# The compiler checks read this file again in projects of their own, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QD_SDL_PREFIX)

list(APPEND CMAKE_FIND_ROOT_PATH ${QD_SDL_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${QD_SDL_PREFIX})
# pkg-config finds the cross-built SDL alone, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} ${QD_SDL_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# CTest runs the test programs under Wine, in the cache folder's own prefix (never the player's
# ~/.wine), with a home whose ALSA default is the null device: WASAPI opens only with a sound
# card or that, and a UTF-8 locale, without which Wine maps no file name outside ASCII (a
# shell started with nothing set has none). -all alone would hide a missing DLL (the program
# just ends with 53). Wine's session is a CTest fixture (cmake/wine_session.cmake, under the
# same environment), started before the first test program and ended after the last.
get_filename_component(qd_cache_dir ${QD_SDL_PREFIX} DIRECTORY)
set(QD_WINE_ENV
    env HOME=${qd_cache_dir}/wine-home WINEPREFIX=${qd_cache_dir}/wine-prefix WINEARCH=win64
    WINEDEBUG=-all,err+module "WINEDLLOVERRIDES=mscoree,mshtml=" LC_ALL=C.UTF-8)
set(QD_WINE /usr/lib/wine/wine64)
set(QD_WINESERVER /usr/lib/wine/wineserver64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QD_WINE_ENV} ${QD_WINE})
