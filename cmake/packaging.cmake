# Installing the game and packing it: the executable, its desktop entry, icons, AppStream
# metadata and manual page (GNUInstallDirs), and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

# One reverse-DNS application id names the desktop entry, the icon and the metadata.
set(QD_APP_ID "io.github.quillamar_dervosk.QuillamarDervosk" CACHE STRING
    "Reverse-DNS application id (desktop entry, icon and AppStream id)")
# Debian keeps games in /usr/games; -DQD_INSTALL_BINDIR=games puts the program there.
set(QD_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder under the prefix for the executable (bin, or games for a distribution)")
# PLACEHOLDERS. The project has no public home yet: the home page address below and the
# maintainer address (QD_PACKAGE_MAINTAINER, and Upstream-Contact in packaging/copyright) are
# stand-ins that a packager replaces with real ones before publishing a package.
set(QD_HOMEPAGE_URL "https://github.com/quillamar-dervosk/quillamar-dervosk" CACHE STRING
    "Project home page (AppStream metadata, Debian Homepage field); screenshots lie below it. \
The default is a placeholder, as is the default maintainer address")
set(QD_PACKAGE_MAINTAINER
    "Quillamar Dervosk maintainers <maintainers@users.noreply.c-seed-a9e90d59.example>"
    CACHE STRING "Maintainer field of the Debian package")
# The date of this release, as the AppStream <release> carries it.
set(QD_RELEASE_DATE "2026-12-13")
set(QD_SUMMARY "Ride a ball along a rail track at the speed you choose")

set(pack_src ${PROJECT_SOURCE_DIR}/packaging)
set(pack_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${pack_src}/app.desktop.in ${pack_out}/${QD_APP_ID}.desktop @ONLY)
configure_file(${pack_src}/app.metainfo.xml.in ${pack_out}/${QD_APP_ID}.metainfo.xml @ONLY)
configure_file(${pack_src}/quillamar-dervosk.6.in ${pack_out}/quillamar-dervosk.6 @ONLY)

install(TARGETS quillamar-dervosk RUNTIME DESTINATION ${QD_INSTALL_BINDIR})
if(NOT QD_INSTALLED_BUILD)
  # A portable copy keeps SCORE.txt beside itself, wherever it is installed to.
  install(CODE "message(WARNING \"This build keeps SCORE.txt beside the program; configure \
with -DQD_INSTALLED_BUILD=ON to install a copy that keeps it in each player's data folder.\")")
endif()
install(FILES ${pack_out}/${QD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pack_out}/${QD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pack_out}/quillamar-dervosk.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QD_APP_ID}.png)
endforeach()
# Named after the package (not the CMake project), as Debian and the GNU standards do.
install(FILES ${pack_src}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillamar-dervosk)

# ---- the Debian package ----
set(CPACK_PACKAGE_NAME quillamar-dervosk)
set(CPACK_PACKAGE_VENDOR "Quillamar Dervosk developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QD_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${pack_src}/description.txt)
set(CPACK_PACKAGE_CONTACT "${QD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QD_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Debian package keeps the game in /usr/games, compresses its manual page and carries a
# changelog, as Debian policy asks.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_staging.cmake)
set(QD_DEB_CHANGELOG ${pack_out}/changelog.Debian)
configure_file(${pack_src}/changelog.Debian.in ${QD_DEB_CHANGELOG} @ONLY)
set(CPACK_QD_DEB_CHANGELOG ${QD_DEB_CHANGELOG})
set(CPACK_QD_INSTALLED_BUILD ${QD_INSTALLED_BUILD})
include(CPack)
