# Checks that every tracked C++ source follows .clang-format, changing nothing:
#   cmake -P cmake/format_check.cmake
# Fails, listing each place, when clang-format would change a file. Only files that git tracks
# are read, so build folders never count; the project carries no third-party or generated C++.
# A table laid out by hand for reading stands between "// clang-format off" and "on".
set(root ${CMAKE_CURRENT_LIST_DIR}/..)

find_program(clang_format NAMES clang-format clang-format-14)
if(NOT clang_format)
  message(FATAL_ERROR "format check: clang-format is not installed (Debian package clang-format)")
endif()
find_program(git NAMES git)
if(NOT git)
  message(FATAL_ERROR "format check: git is not installed; it lists the tracked sources")
endif()

execute_process(COMMAND ${git} ls-files -- *.cpp *.h *.cc *.hpp
                WORKING_DIRECTORY ${root} OUTPUT_VARIABLE files RESULT_VARIABLE listed
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT listed EQUAL 0 OR files STREQUAL "")
  message(FATAL_ERROR "format check: git lists no C++ sources in ${root} (not a git checkout?)")
endif()
string(REPLACE "\n" ";" files "${files}")
list(LENGTH files count)

execute_process(COMMAND ${clang_format} --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${clang_format} --dry-run -Werror ${files} WORKING_DIRECTORY ${root}
                RESULT_VARIABLE formatted)
if(NOT formatted EQUAL 0)
  message(FATAL_ERROR "format check: the places above differ from .clang-format (${version}); "
                      "clang-format -i FILE formats a file")
endif()
message(STATUS "format check: ${count} files follow .clang-format (${version})")
