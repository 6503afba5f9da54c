# Builds SDL2, SDL2_mixer and SDL2_image from Debian's source packages, static, for a cross
# build, into a cache folder outside the work tree:
#   cmake -DQD_SYSTEM=windows|web [-DQD_STEP=build|checks|deb-src] -P cmake/sdl.cmake
# build (the default) builds what is missing or stale and writes the pkg-config files the static
# helpers lack; checks renews the stale configure-check answers and proves that each answers
# file changes no configure result; deb-src only makes sure apt can fetch the sources.
# Each package is keyed on its version, the toolchain file, its options, its answers file and
# the packages built before it in the same prefix, so a warm cache costs nothing and a new
# source version or toolchain rebuilds.
cmake_minimum_required(VERSION 3.25)
if(NOT QD_STEP)
  set(QD_STEP build)
endif()

# Not the game's own ~/.cache/quillamar-dervosk: the game keeps its instance lock there, in a
# folder for the player alone, and a build cache of that name would take its place.
if(DEFINED ENV{QD_CACHE_DIR})
  set(cache $ENV{QD_CACHE_DIR})
else()
  set(cache $ENV{HOME}/.cache/quillamar-dervosk-build)
endif()
set(checks_dir ${CMAKE_CURRENT_LIST_DIR}/../tools/scripts/sdl-checks)
get_filename_component(checks_dir ${checks_dir} ABSOLUTE)

# The configure checks' answers depend on the compiler and on the Debian packages that hold it
# and its sysroot: for mingw-w64 its runtime, the Windows headers and import libraries, and the
# assembler and linker; emcc drives Debian's clang, lld and binaryen, and its sysroot is in the
# emscripten package.
set(sdl_options -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON)
set(mixer_options
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON)
# VENDORED keeps the configure step from looking for a system libpng; the PNG loader is the
# built-in one (stb_image), so nothing vendored is built.
set(image_head -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
    -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON)
set(image_tail
    -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF
    -DSDL2IMAGE_XV=OFF)
if(QD_SYSTEM STREQUAL windows)
  set(system mingw-w64-x86_64)
  set(label Windows)
  get_filename_component(toolchain ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake ABSOLUTE)
  set(compiler x86_64-w64-mingw32-gcc-posix)
  set(toolset gcc-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime mingw-w64-common
      mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
  # SDL_image would take the Windows Imaging Component over its own loaders.
  set(image_options ${image_head} -DSDL2IMAGE_BACKEND_WIC=OFF ${image_tail})
elseif(QD_SYSTEM STREQUAL web)
  set(system emscripten)
  set(label emscripten)
  set(toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  set(compiler emcc)
  set(toolset emscripten clang-14 llvm-14 lld-14 binaryen)
  # Debian's emscripten runs its JavaScript tools with the system's node modules, and its
  # Python tools with the system's Python: a python3 found earlier on PATH costs about a second
  # on every call of the compiler.
  set(ENV{NODE_PATH} /usr/share/nodejs)
  if(EXISTS /usr/bin/python3)
    set(ENV{EMSDK_PYTHON} /usr/bin/python3)
  endif()
  # The helpers find SDL2 in the prefix, searched before emscripten's sysroot.
  set(find_root -DCMAKE_FIND_ROOT_PATH=${cache}/emscripten)
  list(APPEND mixer_options ${find_root})
  set(image_options ${image_head} ${image_tail} ${find_root})
else()
  message(FATAL_ERROR "QD_SYSTEM must be windows or web, not '${QD_SYSTEM}'")
endif()
set(prefix ${cache}/${system})
file(MAKE_DIRECTORY ${cache})
find_program(QD_CCACHE ccache)
execute_process(COMMAND getconf CLK_TCK OUTPUT_VARIABLE hz OUTPUT_STRIP_TRAILING_WHITESPACE)

# The CPU time (whole seconds) of the finished processes this script started.
function(qd_children_cpu out)
  file(READ /proc/self/stat stat)
  string(REGEX REPLACE "^.*\\) " "" stat "${stat}")
  string(REPLACE " " ";" stat "${stat}")
  list(GET stat 13 user)
  list(GET stat 14 system)
  math(EXPR seconds "(${user} + ${system} + ${hz} / 2) / ${hz}")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# Runs a command and stops the script with its output when it fails.
function(qd_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
endfunction()

# Holds the cache's lock until the function that took it returns, so that two builds started
# at the same time never fetch or unpack the same source at once.
macro(qd_cache_lock)
  file(LOCK ${cache}/.lock GUARD FUNCTION TIMEOUT 3600)
endmacro()

# Adds a deb-src entry for the system's own Debian suites when apt has none, and refreshes the
# package lists once so that apt-get source can find the packages.
function(qd_ensure_deb_src)
  qd_cache_lock()
  execute_process(COMMAND apt-cache showsrc libsdl2 OUTPUT_VARIABLE found ERROR_QUIET)
  if(found MATCHES "(^|\n)Package:")
    return()
  endif()
  set(list /etc/apt/sources.list.d/quillamar-dervosk-src.sources)
  execute_process(COMMAND grep -rqs "^Types:.*deb-src\\|^deb-src" /etc/apt/sources.list
                          /etc/apt/sources.list.d/ RESULT_VARIABLE none)
  if(NOT none EQUAL 0)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT uid EQUAL 0)
      message(FATAL_ERROR "apt has no deb-src entry; add one (as root) to ${list}")
    endif()
    file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
    string(REPLACE "VERSION_CODENAME=" "" codename "${codename}")
    file(WRITE ${list} "Types: deb-src\nURIs: http://deb.debian.org/debian\n"
         "Suites: ${codename} ${codename}-updates\nComponents: main\n"
         "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n")
  endif()
  qd_run(apt-get -o DPkg::Lock::Timeout=600 update -qq)
endfunction()

# The version apt would fetch of the source package pkg.
function(qd_source_version pkg out)
  execute_process(COMMAND apt-cache showsrc ${pkg} COMMAND awk "/^Version:/ { print $2 }"
                  COMMAND sort -V COMMAND tail -n 1
                  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(version STREQUAL "")
    message(FATAL_ERROR "no source package ${pkg}")
  endif()
  set(${out} ${version} PARENT_SCOPE)
endfunction()

# The folder that holds the source package pkg at version (fetched once into the cache's src
# folder), with Debian's patches applied.
function(qd_source_tree pkg version out)
  qd_cache_lock()
  set(dir ${cache}/src/${pkg}_${version})
  set(${out} ${dir}/tree PARENT_SCOPE)
  if(EXISTS ${dir}/.unpacked)
    return()
  endif()
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/download)
  # _apt cannot write into a folder under root's home; the download then runs as root, which
  # apt reports with a warning that says nothing about the result.
  execute_process(COMMAND apt-get source --download-only -qq ${pkg}=${version}
                  WORKING_DIRECTORY ${dir}/download OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[^\n]*unsandboxed as root[^\n]*\n?" "" said "${said}")
  if(NOT said STREQUAL "")
    message(NOTICE "${said}")
  endif()
  file(GLOB dsc ${dir}/download/*.dsc)
  if(NOT dsc)
    message(FATAL_ERROR "apt-get source fetched no ${pkg} ${version}")
  endif()
  qd_run(dpkg-source --no-check -x ${dsc} ${dir}/tree)
  file(TOUCH ${dir}/.unpacked)
endfunction()

# The package's build key (its version, the toolchain file and its options) and what its
# configure checks depend on: the key with the prefix's path left out (the install place
# changes no check), CMake's version, the compiler's --version and the Debian versions of the
# packages that hold the compiler and its sysroot. The packages built before it in the prefix
# (chain, their keys) are part of the key.
function(qd_source_key pkg options)
  qd_source_version(${pkg} version)
  file(SHA256 ${toolchain} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(REPLACE ";" " " options "${${options}}")
  set(key "${pkg} ${version} ${hash} ${options} | ${chain}")
  string(REPLACE "${prefix}" "<prefix>" identity "build: ${key}")
  execute_process(COMMAND ${CMAKE_COMMAND} --version OUTPUT_VARIABLE said)
  string(REGEX REPLACE "\n.*" "" said "${said}")
  string(APPEND identity "\ncmake: ${said}")
  execute_process(COMMAND ${compiler} --version OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "\n+" "\n" said "${said}")
  string(REGEX REPLACE "^\n|\n$" "" said "${said}")
  string(REPLACE "\n" "\ncompiler: " said "${said}")
  string(APPEND identity "\ncompiler: ${said}")
  foreach(tool ${toolset})
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${tool} OUTPUT_VARIABLE said
                    RESULT_VARIABLE rc ERROR_QUIET)
    if(NOT rc EQUAL 0)
      set(said none)
    endif()
    string(APPEND identity "\npackage: ${tool} ${said}")
  endforeach()
  string(SHA256 sum "${identity}\n")
  foreach(name version key identity)
    set(${name} "${${name}}" PARENT_SCOPE)
  endforeach()
  set(key_line "# key ${sum}" PARENT_SCOPE)
  set(answers ${checks_dir}/${system}-${pkg}.cmake PARENT_SCOPE)
  set(chain "${key}" PARENT_SCOPE)
endfunction()

# Configures the source tree into the build folder for the prefix; further arguments go to
# cmake. The CPU time it took is left in configure_cpu.
function(qd_source_configure tree build)
  set(launcher)
  if(QD_CCACHE)
    set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${QD_CCACHE} -DCMAKE_CXX_COMPILER_LAUNCHER=${QD_CCACHE})
  endif()
  qd_children_cpu(before)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -S ${tree} -B ${build} -G Ninja
                          -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=Release
                          -DCMAKE_INSTALL_PREFIX=${prefix} -DCMAKE_PREFIX_PATH=${prefix}
                          ${launcher}
                  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE rc)
  qd_children_cpu(after)
  file(APPEND ${build}.log "${log}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${pkg}: configure failed, see ${build}.log")
  endif()
  math(EXPR cpu "${after} - ${before}")
  set(configure_cpu ${cpu} PARENT_SCOPE)
endfunction()

# The check results (the HAVE_* results of check_include_file, check_symbol_exists,
# check_c_source_compiles and the like) in the CMakeCache.txt of the build folder, as
# name<TAB>value lines sorted by name. Only the results of checks are taken: CMake's own
# entries (paths, the compiler's identity), pkg-config's findings and the find_package
# bookkeeping are machine-specific and are found again by every configure.
function(qd_checks_results build out)
  file(READ ${build}/CMakeCache.txt text)
  # Semicolons and brackets in the values stay out of CMake's list handling.
  string(ASCII 1 semi)
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(REPLACE ";" "${semi}" text "${text}")
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(skip "^(CMAKE_|_|FIND_PACKAGE_MESSAGE_DETAILS_|PC_|pkgcfg_lib_)")
  set(bookkeeping "_(SOURCE|BINARY)_DIR$|_IS_TOP_LEVEL$|_(FOUND|PREFIX|INCLUDEDIR|LIBDIR|VERSION|MODULE_NAME|CFLAGS|CFLAGS_I|CFLAGS_OTHER|LDFLAGS|LDFLAGS_OTHER|LIBRARIES|LIBRARY_DIRS|LIBS|LIBS_L|LIBS_OTHER|LIBS_PATHS|INCLUDE_DIRS|STATIC_[A-Z_]*)$")
  set(results)
  set(have)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*):INTERNAL=(.*)$")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(value "${CMAKE_MATCH_2}")
    if(name MATCHES "^HAVE_")
      list(APPEND have "${line}")
    endif()
    if((name MATCHES "${skip}" AND NOT name MATCHES "^CMAKE_HAVE_") OR name MATCHES "${bookkeeping}")
      continue()
    endif()
    list(APPEND results "${name}\t${value}")
  endforeach()
  list(SORT results)
  list(SORT have)
  foreach(name results have)
    list(JOIN ${name} "\n" text)
    string(REPLACE "${semi}" ";" text "${text}")
    string(REPLACE "${open}" "[" text "${text}")
    string(REPLACE "${close}" "]" text "${text}")
    if(NOT text STREQUAL "")
      string(APPEND text "\n")
    endif()
    set(${out}_${name} "${text}" PARENT_SCOPE)
  endforeach()
endfunction()

# Writes the check results that the configured build folder recorded as an initial cache for
# `cmake -C` into the file, under the key line and the identity (as comments, so that a stale
# file's diff shows what changed).
function(qd_checks_write build file)
  qd_checks_results(${build} found)
  string(REGEX REPLACE "\n$" "" body "${found_results}")
  string(REPLACE "\\" "\\\\" body "${body}")
  string(REPLACE "\"" "\\\"" body "${body}")
  string(REPLACE "$" "\\$" body "${body}")
  string(REGEX REPLACE "([^\t\n]*)\t([^\n]*)" "set(\\1 \"\\2\" CACHE INTERNAL \"\")" body "${body}")
  string(REPLACE "\n" "\n#   " comment "${identity}")
  file(WRITE ${file}.tmp "${key_line}\n"
       "# Answers of the configure checks, for cmake -C; written from a full configure by\n"
       "# cmake/sdl.cmake, used only while the key above matches:\n#   ${comment}\n")
  if(NOT body STREQUAL "")
    file(APPEND ${file}.tmp "${body}\n")
  endif()
  file(RENAME ${file}.tmp ${file})
endfunction()

# The answers file of the package when its key matches the build at hand, else nothing.
function(qd_checks_file out)
  set(${out} "" PARENT_SCOPE)
  if(EXISTS ${answers})
    file(STRINGS ${answers} first LIMIT_COUNT 1)
    if(first STREQUAL key_line)
      set(${out} ${answers} PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Builds the package with the options and installs it into the prefix, again only when its
# key changed.
function(qd_source_build pkg options)
  qd_source_key(${pkg} ${options})
  set(chain "${chain}" PARENT_SCOPE)
  qd_checks_file(file)
  set(answer_args)
  set(hash e3b0c44298fc1c14) # the empty file's
  if(file)
    set(answer_args -C ${file})
    file(SHA256 ${file} hash)
    string(SUBSTRING ${hash} 0 16 hash)
  endif()
  string(APPEND key " | answers ${hash}")
  set(stamp ${prefix}/.built/${pkg})
  if(EXISTS ${stamp})
    file(READ ${stamp} was)
    if(was STREQUAL "${key}\n")
      message("${pkg} ${version}: cached in ${prefix}")
      return()
    endif()
  endif()
  set(with "")
  if(file)
    set(with ", with the check answers in ${file}")
  endif()
  message("${pkg} ${version}: building into ${prefix}${with}")
  string(TIMESTAMP start %s)
  qd_children_cpu(cpu_start)
  qd_source_tree(${pkg} ${version} tree)
  set(build ${prefix}/.build/${pkg})
  file(REMOVE_RECURSE ${build} ${stamp})
  file(REMOVE ${build}.log)
  file(MAKE_DIRECTORY ${build})
  qd_source_configure(${tree} ${build} ${answer_args} ${${options}})
  message("${pkg} ${version}: configured in ${configure_cpu} s of CPU")
  if(DEFINED ENV{QD_JOBS})
    set(jobs $ENV{QD_JOBS})
  else()
    set(jobs 2)
  endif()
  foreach(step "--build;${build};-j;${jobs}" "--install;${build}")
    execute_process(COMMAND ${CMAKE_COMMAND} ${step} OUTPUT_VARIABLE log ERROR_VARIABLE log
                    RESULT_VARIABLE rc)
    file(APPEND ${build}.log "${log}")
    if(NOT rc EQUAL 0)
      string(REGEX MATCH "([^\n]*\n?){0,30}$" tail "${log}")
      message(FATAL_ERROR "${pkg}: build failed, see ${build}.log\n${tail}")
    endif()
  endforeach()
  if(NOT file)
    # A full configure ran every check: its answers let the next fresh machine skip them.
    set(fresh ${cache}/sdl-checks/${system}-${pkg}.cmake)
    qd_checks_write(${build} ${fresh})
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${checks_dir})
    message("${pkg}: ran every configure check; their answers are in ${fresh}: copied into "
            "${shown}/, they let the next fresh machine skip the checks")
  endif()
  file(REMOVE_RECURSE ${build})
  file(WRITE ${stamp} "${key}\n")
  string(TIMESTAMP end %s)
  qd_children_cpu(cpu_end)
  math(EXPR wall "${end} - ${start}")
  math(EXPR cpu "${cpu_end} - ${cpu_start}")
  message("${pkg} ${version}: built in ${wall} s, ${cpu} s of CPU")
endfunction()

# Copies what the configure in the build folder generated into the folder out, for comparing:
# every file but CMake's logs, its scratch folders and the cache itself, whose check results
# are listed apart (the other entries' help texts differ when the answers set them).
function(qd_checks_snapshot build out)
  file(GLOB_RECURSE files RELATIVE ${build} ${build}/*)
  foreach(f ${files})
    if(NOT f MATCHES "(^|/)CMakeCache\\.txt$|(^|/)CMake[^/]*\\.log$|^CMakeFiles/(CMakeTmp|CMakeScratch|[0-9][^/]*)/|\\.ninja_log$")
      get_filename_component(dir ${out}/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(COPY_FILE ${build}/${f} ${out}/${f})
    endif()
  endforeach()
  qd_checks_results(${build} found)
  file(WRITE ${out}/check-results "${found_results}")
  file(WRITE ${out}/have-entries "${found_have}")
endfunction()

# Renews and proves the answers file of the package (built after the earlier packages in the
# prefix): configures with every check run, writes the answers into the repository's file when
# its key is stale, configures again in the same folder with the answers, and fails unless
# both give the same generated files (headers, pkg-config and CMake package files, build rules)
# and the same check results.
function(qd_checks_verify pkg options)
  qd_source_key(${pkg} ${options})
  set(chain "${chain}" PARENT_SCOPE)
  qd_source_tree(${pkg} ${version} tree)
  set(build ${cache}/sdl-checks/verify/${system}-${pkg})
  file(REMOVE_RECURSE ${build} ${build}.full ${build}.answers)
  file(REMOVE ${build}.log)
  file(MAKE_DIRECTORY ${build})
  qd_source_configure(${tree} ${build} ${${options}})
  set(full ${configure_cpu})
  qd_checks_file(file)
  if(NOT file)
    qd_checks_write(${build} ${answers})
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${answers})
    message("${pkg}: wrote ${shown}")
  endif()
  qd_checks_snapshot(${build} ${build}.full)
  file(REMOVE_RECURSE ${build})
  qd_source_configure(${tree} ${build} -C ${answers} ${${options}})
  qd_checks_snapshot(${build} ${build}.answers)
  execute_process(COMMAND diff -r ${build}.full ${build}.answers OUTPUT_FILE ${build}.diff
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${pkg} (${system}): the answers change the configure, see ${build}.diff")
  endif()
  file(STRINGS ${build}.full/check-results results)
  list(LENGTH results results)
  file(GLOB_RECURSE generated ${build}.full/*)
  list(LENGTH generated generated)
  message("${pkg} (${system}): ${results} check results and ${generated} generated files "
          "identical; configure ${full} s of CPU in full, ${configure_cpu} s with the answers")
  file(REMOVE_RECURSE ${build} ${build}.full ${build}.answers ${build}.diff)
endfunction()

# Static builds of SDL2_mixer and SDL2_image install no pkg-config file; the game's build
# finds all three through pkg-config, so the missing ones are written into the prefix.
function(qd_write_helper_pc_files)
  foreach(name SDL2_mixer SDL2_image)
    file(GLOB lib RELATIVE ${prefix}/lib ${prefix}/lib/lib${name}*.a)
    list(GET lib 0 lib)
    string(REGEX REPLACE "^lib(.*)\\.a$" "\\1" lib ${lib})
    string(REPLACE SDL2_ SDL_ header ${name})
    string(REPLACE SDL2_ "" part ${name})
    string(TOUPPER ${part} part)
    file(STRINGS ${prefix}/include/SDL2/${header}.h defines REGEX "^#define SDL_${part}_")
    set(version)
    foreach(field MAJOR_VERSION MINOR_VERSION PATCHLEVEL)
      string(REGEX MATCH "SDL_${part}_${field}[ \t]+([0-9]+)" found "${defines}")
      list(APPEND version ${CMAKE_MATCH_1})
    endforeach()
    list(JOIN version . version)
    file(WRITE ${prefix}/lib/pkgconfig/${name}.pc "prefix=${prefix}\nlibdir=\${prefix}/lib\n"
         "includedir=\${prefix}/include\n\nName: ${name}\n"
         "Description: ${name}, built static for ${label}\nVersion: ${version}\n"
         "Requires: sdl2\nLibs: -L\${libdir} -l${lib}\nCflags: -I\${includedir}/SDL2\n")
  endforeach()
endfunction()

qd_ensure_deb_src()
if(QD_STEP STREQUAL deb-src)
  return()
endif()
# Runs the step (qd_source_build or qd_checks_verify) for each package, in order.
function(qd_each step)
  set(chain "")
  foreach(pkg libsdl2 libsdl2-mixer libsdl2-image)
    string(REGEX REPLACE "^libsdl2-?" "" part ${pkg})
    if(part STREQUAL "")
      set(part sdl)
    endif()
    cmake_language(CALL ${step} ${pkg} ${part}_options)
  endforeach()
endfunction()

qd_each(qd_source_build)
qd_write_helper_pc_files()
if(QD_STEP STREQUAL checks)
  qd_each(qd_checks_verify)
endif()
