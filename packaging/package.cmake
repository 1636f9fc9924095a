# `make package` (a Debian package) and `make windows-zip` (a folder to unzip), both
# made by CPack from the install rules.
set(CPACK_PACKAGE_NAME kpx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tevmil)
set(CPACK_PACKAGE_CONTACT ${KPX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for the Universal Chess Interface")
set(CPACK_PACKAGE_DESCRIPTION [=[
KPX is a chess engine that a chess GUI or a match manager runs as a console
program: it searches with iterative-deepening alpha-beta and a quiescence
phase, with an optional null move, MultiPV, a transposition table and an
opening book, and it keeps to the clock it is given.

The package holds the engine, a default opening book of well-known lines,
kpx-book, which builds books from PGN files, kpx-play, which plays and
analyses with the engine in a terminal, and kpx-annotate, which runs whole PGN
files through the engine and marks the mistakes, with an HTML report.]=])
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME kpx-${PROJECT_VERSION}-windows-x86-64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # One package of the program and Debian's own parts, without the PREFIX/bin links.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL programs debian)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-installed-size.cmake)
endif()

include(CPack)
