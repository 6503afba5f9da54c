# key 0f97301539f1dced4a74e3f8e7504e5c0cbbb1407f0851bbdeb6e1d5a1659df6
# Answers of the configure checks, for cmake -C; written from a full configure by
# tools/scripts/source_build.sh, used only while the key above matches:
#   build: libsdl2-mixer 2.6.2+dfsg-2 bb5fe84834732c96 -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON | libsdl2 2.26.5+dfsg-1 bb5fe84834732c96 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON | 
#   cmake: cmake version 3.25.1
#   compiler: x86_64-w64-mingw32-gcc-posix (GCC) 12-posix
#   compiler: Copyright (C) 2022 Free Software Foundation, Inc.
#   compiler: This is free software; see the source for copying conditions.  There is NO
#   compiler: warranty; not even for MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.
#   package: gcc-mingw-w64-x86-64-posix 12.2.0-14+deb12u1+25.2+b1
#   package: gcc-mingw-w64-x86-64-posix-runtime 12.2.0-14+deb12u1+25.2+b1
#   package: mingw-w64-common 10.0.0-3
#   package: mingw-w64-x86-64-dev 10.0.0-3
#   package: binutils-mingw-w64-x86-64 2.40-2+10.4
