# Toolchain for the browser build (the "web" preset): Debian's emscripten, with SDL2,
# SDL2_mixer and SDL2_image built static into the prefix QD_SDL_PREFIX (cmake/sdl.cmake puts
# them there), and the tests run under node. QD_SDL_PREFIX defaults to the build cache's
# folder, ${QD_CACHE_DIR:-$HOME/.cache/quillamar-dervosk-build}/emscripten.
if(NOT QD_SDL_PREFIX)
  if(DEFINED ENV{QD_CACHE_DIR})
    set(QD_SDL_PREFIX $ENV{QD_CACHE_DIR}/emscripten)
  else()
    set(QD_SDL_PREFIX $ENV{HOME}/.cache/quillamar-dervosk-build/emscripten)
  endif()
endif()
set(QD_SDL_PREFIX ${QD_SDL_PREFIX} CACHE PATH "Prefix of the SDL libraries built with emscripten")
# The compiler checks read this file again in projects of their own, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QD_SDL_PREFIX)

# The prefix is searched before emscripten's sysroot (which emscripten's file adds after it):
# find_package(SDL2) would otherwise take the sysroot's stand-in, which downloads SDL.
set(CMAKE_FIND_ROOT_PATH ${QD_SDL_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${QD_SDL_PREFIX})
# CTest runs the test programs under node, which must not fetch on its own.
find_program(QD_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QD_NODE} --no-experimental-fetch)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# pkg-config finds the emscripten SDL alone, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} ${QD_SDL_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
