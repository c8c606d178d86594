# What `cmake --install` puts where, and the Debian package cpack makes of it.
# Only the program and its data are installed: test programs, benchmarks and
# tools have no install rule.
include(GNUInstallDirs)

# Installing (and so cpack) takes the program as built: it does not build the
# whole tree, tests included, first. scripts/package.sh builds the program.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(MF_HOMEPAGE_URL "https://marrowfane.org" CACHE STRING
  "The project's web page; the AppStream screenshot is its docs/screenshot.png")
set(MF_RELEASE_DATE "2025-01-15" CACHE STRING "The release date of this version, for the AppStream metadata")

set(MF_DESKTOP_FILE ${CMAKE_BINARY_DIR}/data/${MF_APP_ID}.desktop)
set(MF_METAINFO_FILE ${CMAKE_BINARY_DIR}/data/${MF_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/marrowfane.desktop.in ${MF_DESKTOP_FILE} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/marrowfane.metainfo.xml.in ${MF_METAINFO_FILE} @ONLY)

install(TARGETS marrowfane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/default.tidy DESTINATION ${CMAKE_INSTALL_DATADIR}/marrowfane)
install(FILES ${MF_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MF_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${MF_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/marrowfane-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MF_APP_ID}.png)
endforeach()

# The Debian package: `scripts/package.sh` (cpack -G DEB). Depends come from the
# libraries the binary links (dpkg-shlibdeps), plus what it runs or loads by name:
# tidy, and Qt's platform plugins, without which no window opens.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowfane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Marrowfane")
set(CPACK_PACKAGE_CONTACT "Marrowfane developers <dev@marrowfane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "HTML editor built around HTML Tidy")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Marrowfane edits HTML, CSS and JavaScript files with syntax highlighting\n"
  "and checks and tidies them with HTML Tidy: every warning is listed under\n"
  "the editor, one click away from its line. A batch window tidies a whole\n"
  "site folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MF_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tidy, qt6-qpa-plugins")
include(CPack)
