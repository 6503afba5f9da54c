# Run by CPack after it has installed into its staging folder, before it packs: the Debian
# package keeps the game in /usr/games, gzips the manual page and carries a changelog, as
# Debian policy asks of a game.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
# A package is installed: its copy must keep SCORE.txt in each player's data folder, never in
# /usr/games (where root could write it).
if(NOT CPACK_QD_INSTALLED_BUILD)
  message(FATAL_ERROR "The Debian package needs a build configured with -DQD_INSTALLED_BUILD=ON")
endif()
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(EXISTS "${usr}/bin/quillamar-dervosk")
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${usr}/bin/quillamar-dervosk" "${usr}/games/quillamar-dervosk")
  file(GLOB left "${usr}/bin/*")
  if(NOT left)
    file(REMOVE_RECURSE "${usr}/bin")
  endif()
endif()
file(GLOB_RECURSE pages "${usr}/*.6")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Built from the upstream sources by upstream: a native package, whose changelog is
# changelog.gz.
set(doc "${usr}/share/doc/quillamar-dervosk")
configure_file("${CPACK_QD_DEB_CHANGELOG}" "${doc}/changelog" COPYONLY)
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
