# Where `make install`, the Debian package and the Windows zip put things. The engine
# looks for its book in the folder of its own executable, so on Linux the programs sit in
# PREFIX/lib/kpx with links to the book and its names there, while the files themselves,
# the same on every architecture, lie in PREFIX/share/kpx; the commands users type are
# symbolic links to the programs, and the engine follows the link to the real file. On
# Windows everything is in one folder.
#
# Components: "programs" (the program folder, the data, man pages), "links" (PREFIX/bin,
# for `make install`) and "debian" (the links in /usr/games and the documents Debian
# expects, only in the package).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(KPX_MAINTAINER "KPX developers <kpx@example.org>" CACHE STRING
  "Who answers for the Debian package, as name <address>")

set(KPX_PROGRAMS kpx kpx-book)
foreach(front_end kpx-play kpx-annotate)
  if(TARGET ${front_end})
    list(APPEND KPX_PROGRAMS ${front_end})
  endif()
endforeach()

if(WIN32)
  set(KPX_PROGRAM_DIR .)
  set(KPX_DATA_DIR .)
else()
  set(KPX_PROGRAM_DIR lib/kpx)
  set(KPX_DATA_DIR share/kpx)
endif()

install(TARGETS ${KPX_PROGRAMS} RUNTIME DESTINATION ${KPX_PROGRAM_DIR} COMPONENT programs)
if(TARGET default-book)
  install(FILES ${CMAKE_BINARY_DIR}/ECO.dat DESTINATION ${KPX_DATA_DIR} COMPONENT programs)
  install(FILES ${CMAKE_BINARY_DIR}/ECO/ECONames.txt DESTINATION ${KPX_DATA_DIR}/ECO
    COMPONENT programs)
endif()

set(KPX_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

if(WIN32)
  # Notepad before Windows 10 shows a file with bare LF line ends as one line.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/README-windows.txt ${KPX_PACKAGING_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/COPYING ${KPX_PACKAGING_DIR}/COPYING.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${KPX_PACKAGING_DIR}/README.txt ${KPX_PACKAGING_DIR}/COPYING.txt DESTINATION .
    COMPONENT programs)
  return()
endif()

# Links from the program folder to the book and its names, made once in the build folder
# (relative, so that they survive DESTDIR) and installed as links.
if(TARGET default-book)
  set(data_links ${KPX_PACKAGING_DIR}/data-links)
  file(MAKE_DIRECTORY ${data_links}/ECO)
  file(CREATE_LINK ../../${KPX_DATA_DIR}/ECO.dat ${data_links}/ECO.dat SYMBOLIC)
  file(CREATE_LINK ../../../${KPX_DATA_DIR}/ECO/ECONames.txt ${data_links}/ECO/ECONames.txt
    SYMBOLIC)
  install(FILES ${data_links}/ECO.dat DESTINATION ${KPX_PROGRAM_DIR} COMPONENT programs)
  install(FILES ${data_links}/ECO/ECONames.txt DESTINATION ${KPX_PROGRAM_DIR}/ECO
    COMPONENT programs)
endif()

# The links, made once in the build folder and installed as links. bin and games both
# sit right below the prefix, so one relative target serves both and survives DESTDIR.
set(KPX_LINKS)
foreach(program ${KPX_PROGRAMS})
  set(link ${KPX_PACKAGING_DIR}/links/${program})
  file(MAKE_DIRECTORY ${KPX_PACKAGING_DIR}/links)
  file(CREATE_LINK ../${KPX_PROGRAM_DIR}/${program} ${link} SYMBOLIC)
  list(APPEND KPX_LINKS ${link})
endforeach()
install(FILES ${KPX_LINKS} DESTINATION bin COMPONENT links)
install(FILES ${KPX_LINKS} DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)

# The changelog and the README are stored compressed, as Debian wants them; gzip -n
# leaves out the name and time, so that builds agree.
function(kpx_gzipped source name output)
  if(name STREQUAL "changelog")
    configure_file(${source} ${KPX_PACKAGING_DIR}/${name} @ONLY)
  else()
    configure_file(${source} ${KPX_PACKAGING_DIR}/${name} COPYONLY)
  endif()
  add_custom_command(OUTPUT ${KPX_PACKAGING_DIR}/${name}.gz
    COMMAND gzip -9nkf ${KPX_PACKAGING_DIR}/${name}
    DEPENDS ${KPX_PACKAGING_DIR}/${name} VERBATIM)
  set(${output} ${KPX_PACKAGING_DIR}/${name}.gz PARENT_SCOPE)
endfunction()

kpx_gzipped(${CMAKE_CURRENT_LIST_DIR}/changelog changelog changelog)
kpx_gzipped(${CMAKE_SOURCE_DIR}/README.md README.md readme)
add_custom_target(packaging-files ALL DEPENDS ${changelog} ${readme})

# The man pages name the folders of the installation being made, so they are written
# when it is made: PREFIX is only known then (`make install PREFIX=...`, /usr for the
# package).
set(KPX_MAN_SOURCES)
foreach(program ${KPX_PROGRAMS})
  list(APPEND KPX_MAN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${program}.6)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/man-pages.cmake.in ${KPX_PACKAGING_DIR}/man-pages.cmake
  @ONLY)
install(SCRIPT ${KPX_PACKAGING_DIR}/man-pages.cmake COMPONENT programs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog} ${readme}
  DESTINATION share/doc/kpx COMPONENT debian EXCLUDE_FROM_ALL)

# Run by `make uninstall`.
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${KPX_PACKAGING_DIR}/uninstall.cmake
  @ONLY)
