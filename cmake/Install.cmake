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
# One line on what the program is: the package's summary and the manual page's NAME.
set(MF_SUMMARY "HTML editor built around HTML Tidy")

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

# The manual page, made by help2man from the program's --help, so it lists
# every option the program has. The date in it is the release date, so two
# builds of one version make the same page.
find_program(MF_HELP2MAN help2man REQUIRED)
execute_process(COMMAND date -u -d ${MF_RELEASE_DATE} +%s OUTPUT_VARIABLE mf_release_epoch
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(MF_MAN_PAGE ${CMAKE_BINARY_DIR}/data/marrowfane.1)
add_custom_command(OUTPUT ${MF_MAN_PAGE} ${MF_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen SOURCE_DATE_EPOCH=${mf_release_epoch}
          ASAN_OPTIONS=detect_leaks=0
          ${MF_HELP2MAN} --no-info --section=1 --name=${MF_SUMMARY}
          --version-string=${PROJECT_VERSION} --include=${CMAKE_SOURCE_DIR}/data/package/marrowfane.h2m
          --output=${MF_MAN_PAGE} $<TARGET_FILE:marrowfane>
  COMMAND gzip -9nf -k ${MF_MAN_PAGE}
  DEPENDS marrowfane ${CMAKE_SOURCE_DIR}/data/package/marrowfane.h2m
  COMMENT "Writing the manual page marrowfane.1"
  VERBATIM)

# The package's copyright file is the tree's machine-readable one, which
# `reuse lint` checks; the changelog is Debian's format, compressed as
# Debian's policy asks (-n: no name or time in it).
set(MF_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/data/changelog.gz)
add_custom_command(OUTPUT ${MF_CHANGELOG_GZ}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/package/changelog > ${MF_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/package/changelog)
add_custom_target(marrowfane_docs ALL DEPENDS ${MF_MAN_PAGE}.gz ${MF_CHANGELOG_GZ})

install(FILES ${MF_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(MF_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/marrowfane)
install(FILES ${CMAKE_SOURCE_DIR}/.reuse/dep5 DESTINATION ${MF_DOC_DIR} RENAME copyright)
install(FILES ${MF_CHANGELOG_GZ} DESTINATION ${MF_DOC_DIR})

# The Debian package: `scripts/package.sh` (cpack -G DEB). Depends come from the
# libraries the binary links (dpkg-shlibdeps), plus what it runs or loads by name:
# tidy, and Qt's platform plugins, without which no window opens.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marrowfane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Marrowfane")
set(CPACK_PACKAGE_CONTACT "Marrowfane developers <dev@marrowfane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${MF_SUMMARY})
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
