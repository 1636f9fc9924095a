# Where `make install`, the Debian package and the Windows zip put things. The programs
# and the default book share one folder, because the engine looks for its book in the
# folder of its own executable; on Linux the commands users type are symbolic links to
# them, and the engine follows the link to the real file.
#
# Components: "programs" (the program folder, man pages), "links" (PREFIX/bin, for
# `make install`) and "debian" (the links in /usr/games and the documents Debian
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
else()
  set(KPX_PROGRAM_DIR lib/kpx)
endif()

install(TARGETS ${KPX_PROGRAMS} RUNTIME DESTINATION ${KPX_PROGRAM_DIR} COMPONENT programs)
if(TARGET default-book)
  install(FILES ${CMAKE_BINARY_DIR}/ECO.dat DESTINATION ${KPX_PROGRAM_DIR} COMPONENT programs)
  install(FILES ${CMAKE_BINARY_DIR}/ECO/ECONames.txt DESTINATION ${KPX_PROGRAM_DIR}/ECO
    COMPONENT programs)
endif()

set(KPX_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

if(WIN32)
  # Notepad before Windows 10 shows a file with bare LF line ends as one line.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/README-windows.txt ${KPX_PACKAGING_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${KPX_PACKAGING_DIR}/README.txt DESTINATION . COMPONENT programs)
  return()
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

# Man pages and the changelog carry the project's version and are stored compressed,
# as Debian wants them; gzip -n leaves out the name and time, so that builds agree.
function(kpx_gzipped source name output)
  configure_file(${source} ${KPX_PACKAGING_DIR}/${name} @ONLY)
  add_custom_command(OUTPUT ${KPX_PACKAGING_DIR}/${name}.gz
    COMMAND gzip -9nkf ${KPX_PACKAGING_DIR}/${name}
    DEPENDS ${KPX_PACKAGING_DIR}/${name} VERBATIM)
  set(${output} ${KPX_PACKAGING_DIR}/${name}.gz PARENT_SCOPE)
endfunction()

set(KPX_MAN_PAGES)
foreach(program ${KPX_PROGRAMS})
  kpx_gzipped(${CMAKE_CURRENT_LIST_DIR}/${program}.6 ${program}.6 page)
  list(APPEND KPX_MAN_PAGES ${page})
endforeach()
kpx_gzipped(${CMAKE_CURRENT_LIST_DIR}/changelog changelog changelog)
add_custom_target(packaging-files ALL DEPENDS ${KPX_MAN_PAGES} ${changelog})

install(FILES ${KPX_MAN_PAGES} DESTINATION share/man/man6 COMPONENT programs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog} DESTINATION share/doc/kpx
  COMPONENT debian EXCLUDE_FROM_ALL)

# Run by `make uninstall`.
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${KPX_PACKAGING_DIR}/uninstall.cmake
  @ONLY)
