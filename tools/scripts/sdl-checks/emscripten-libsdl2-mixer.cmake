# key f2acb305a0d0df3323f7d7737c6a30c33d97254bbabc2182a131bc028a9be1f0
# Answers of the configure checks, for cmake -C; written from a full configure by
# tools/scripts/source_build.sh, used only while the key above matches:
#   build: libsdl2-mixer 2.6.2+dfsg-2 643d30256ec29fc0 -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON -DCMAKE_FIND_ROOT_PATH=<prefix> | libsdl2 2.26.5+dfsg-1 643d30256ec29fc0 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON | 
#   cmake: cmake version 3.25.1
#   compiler: emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
#   compiler: Copyright (C) 2014 the Emscripten authors (see AUTHORS.txt)
#   compiler: This is free and open source software under the MIT license.
#   compiler: There is NO warranty; not even for MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.
#   package: emscripten 3.1.6~dfsg-5
#   package: clang-14 1:14.0.6-12
#   package: llvm-14 1:14.0.6-12
#   package: lld-14 1:14.0.6-12
#   package: binaryen 108-1
