# The Windows program and its packages: a static executable with its icon, manifest and
# version information, the portable zip and the NSIS installer (cpack -G "ZIP;NSIS").
set(QD_SUMMARY "Ride a ball along a rail track at the speed you choose")
set(win_src ${PROJECT_SOURCE_DIR}/packaging/windows)
set(win_out ${PROJECT_BINARY_DIR}/packaging)

# SDL2 built static: its own system libraries are linked in, without SDL2main and the GUI
# subsystem, which only the game itself takes (the tests stay console programs).
foreach(lib SDL2 SDL2_MIXER SDL2_IMAGE)
  set(libs ${${lib}_STATIC_LIBRARIES})
  list(REMOVE_ITEM libs SDL2main mingw32)
  set_target_properties(PkgConfig::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_LINK_OPTIONS "" INTERFACE_LINK_DIRECTORIES
                        "${${lib}_STATIC_LIBRARY_DIRS}")
endforeach()

configure_file(${win_src}/quillamar-dervosk.manifest ${win_out}/quillamar-dervosk.manifest
               @ONLY)
configure_file(${win_src}/quillamar-dervosk.rc.in ${win_out}/quillamar-dervosk.rc @ONLY)
target_sources(quillamar-dervosk PRIVATE ${win_out}/quillamar-dervosk.rc)
# SDL2main turns WinMain's wide command line into UTF-8 arguments for main; SDL2 follows it
# again, as a static library is searched only for what the ones before it need.
set(sdl_libs ${SDL2_STATIC_LIBRARIES})
list(REMOVE_ITEM sdl_libs SDL2main mingw32)
target_link_libraries(quillamar-dervosk PRIVATE mingw32 SDL2main ${sdl_libs})
set_target_properties(quillamar-dervosk PROPERTIES WIN32_EXECUTABLE ON)
install(TARGETS quillamar-dervosk RUNTIME DESTINATION .)

configure_file(${win_src}/README.txt.in ${win_out}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${win_out}/README.txt DESTINATION .)
set(licence ${PROJECT_SOURCE_DIR}/packaging/copyright)
configure_file(${licence} ${win_out}/LICENSE.txt NEWLINE_STYLE CRLF)
install(FILES ${win_out}/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_NAME quillamar-dervosk)
set(CPACK_PACKAGE_VENDOR "Quillamar Dervosk developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QD_SUMMARY}")
set(CPACK_PACKAGE_FILE_NAME quillamar-dervosk-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Quillamar Dervosk")
set(CPACK_RESOURCE_FILE_LICENSE ${win_out}/LICENSE.txt)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# The installer: Program Files, a Start-menu entry, an uninstaller. The player's times live
# in %APPDATA%\Quillamar Dervosk\, which the uninstaller never touches.
set(CPACK_NSIS_PACKAGE_NAME "Quillamar Dervosk")
set(CPACK_NSIS_DISPLAY_NAME "Quillamar Dervosk")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/icons/quillamar-dervosk.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/icons/quillamar-dervosk.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME quillamar-dervosk.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES quillamar-dervosk "Quillamar Dervosk")
set(CPACK_NSIS_MODIFY_PATH OFF)
# The installer lays down the zip's own program and marks it as an installed copy (installed.txt
# beside it): the copy then keeps its times in %APPDATA% whoever runs it and whatever the
# folder's rights, and the uninstaller, which removes the mark, leaves no file of the game's in
# Program Files.
# CPack writes these into CPackConfig.cmake and reads them again: each backslash NSIS is to see
# is written as four.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  FileOpen $0 '$INSTDIR\\\\installed.txt' w
  FileWrite $0 'This copy was installed: its best times are kept in %APPDATA%\\\\Quillamar Dervosk\\\\.$\\\\r$\\\\n'
  FileClose $0")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Delete '$INSTDIR\\\\installed.txt'")
# A 64-bit installer for a 64-bit program (the 32-bit one would need Windows' 32-bit layer).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)
