# The suite's AppStream metadata, the package's documents and the Debian package (CPack's DEB
# generator). Included after the programs, so the metadata lists the programs that are built.
set(NINEFOLD_MAINTAINER "Ninefold developers <dev@ninefold.invalid>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")
# Day of the release whose version the project carries (the changelog and the metadata show it).
set(NINEFOLD_RELEASE_DATE 2026-12-20)
set(NINEFOLD_RELEASE_STAMP "Sun, 20 Dec 2026 12:00:00 +0000")
set(NINEFOLD_APPSTREAM_ID local.ninefold.Ninefold)

# Metadata (one component for the suite, one launchable and one listed tool per program) and a manual
# page per program, each from its desktop entry's Name and Comment.
get_property(built_programs GLOBAL PROPERTY NINEFOLD_INSTALLED_PROGRAMS)
set(NINEFOLD_METAINFO_TOOLS "")
set(NINEFOLD_METAINFO_LAUNCHABLES "")
set(NINEFOLD_METAINFO_BINARIES "")
foreach(program IN LISTS built_programs)
  set(entry ${PROJECT_SOURCE_DIR}/dist/${program}/${program}.desktop)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${entry})
  file(STRINGS ${entry} name REGEX "^Name=")
  file(STRINGS ${entry} comment REGEX "^Comment=")
  string(REGEX REPLACE "^Name=" "" name "${name}")
  string(REGEX REPLACE "^Comment=" "" comment "${comment}")
  foreach(text name comment)
    string(REPLACE "&" "&amp;" ${text} "${${text}}")
    string(REPLACE "<" "&lt;" ${text} "${${text}}")
    string(REPLACE ">" "&gt;" ${text} "${${text}}")
  endforeach()
  string(APPEND NINEFOLD_METAINFO_TOOLS "      <li>${name} — ${comment}</li>\n")
  string(APPEND NINEFOLD_METAINFO_LAUNCHABLES "  <launchable type=\"desktop-id\">${program}.desktop</launchable>\n")
  string(APPEND NINEFOLD_METAINFO_BINARIES "    <binary>${program}</binary>\n")
  set(PROGRAM ${program})
  string(TOUPPER ${program} PROGRAM_UPPER)
  string(SUBSTRING "${comment}" 0 1 first)
  string(SUBSTRING "${comment}" 1 -1 rest)
  string(TOLOWER "${first}" first)
  set(COMMENT "${first}${rest}")
  configure_file(${PROJECT_SOURCE_DIR}/dist/package/program.1.in ${PROJECT_BINARY_DIR}/package/${program}.1 @ONLY)
  list(APPEND manual_pages ${program}.1)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/dist/package/ninefold-launch.1.in
               ${PROJECT_BINARY_DIR}/package/ninefold-launch.1 @ONLY)
list(APPEND manual_pages ninefold-launch.1)
configure_file(${PROJECT_SOURCE_DIR}/dist/package/metainfo.xml.in
               ${PROJECT_BINARY_DIR}/package/${NINEFOLD_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/${NINEFOLD_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The documents a Debian package carries: its copyright and its changelog (compressed as Debian wants:
# gzip at its best, no name or time stamp, so two builds give the same bytes).
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/ninefold)
install(FILES ${PROJECT_SOURCE_DIR}/dist/package/copyright DESTINATION ${docdir})
configure_file(${PROJECT_SOURCE_DIR}/dist/package/changelog.in ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
find_program(NINEFOLD_GZIP gzip)
if(NINEFOLD_GZIP)
  set(compressed "")
  foreach(document changelog ${manual_pages})
    set(plain ${PROJECT_BINARY_DIR}/package/${document})
    add_custom_command(OUTPUT ${plain}.gz COMMAND ${NINEFOLD_GZIP} -9nfk ${plain} DEPENDS ${plain} VERBATIM)
    list(APPEND compressed ${plain}.gz)
  endforeach()
  add_custom_target(package_documents ALL DEPENDS ${compressed})
  install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz DESTINATION ${docdir})
  list(TRANSFORM manual_pages APPEND .gz)
endif()
list(TRANSFORM manual_pages PREPEND ${PROJECT_BINARY_DIR}/package/)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ninefold)
set(CPACK_PACKAGE_VENDOR "Ninefold developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${NINEFOLD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
file(READ ${PROJECT_SOURCE_DIR}/dist/package/description CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/package/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NINEFOLD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the programs themselves; the rest is what they use at run time: the Tahoma
# face the windows are drawn with, xdg-open for the new-version download, and libcurl, which the
# version check opens (libcurl.so.4) when it makes its first request, so the programs do not link it
# and dpkg-shlibdeps does not see it (7.85 for the protocol lists the check sets).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, xdg-utils, libcurl4 (>= 7.85.0)")
include(CPack)
