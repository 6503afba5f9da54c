# Run by CPack after it has installed into its staging folder: gzip the manual page and add
# the Debian changelog, as a Debian package carries them.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/man6/*.6")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB docdirs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/doc/*")
foreach(dir IN LISTS docdirs)
  configure_file("${CPACK_QD_DEB_CHANGELOG}" "${dir}/changelog.Debian" COPYONLY)
  execute_process(COMMAND gzip -9nf "${dir}/changelog.Debian" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
