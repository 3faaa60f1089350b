# `cmake --install build --prefix P` lays out the program as a Linux desktop
# program:
#   P/lib/vantor/             the program folder: the executable and its
#                             resources (it may be read-only; the user's
#                             files then go to $XDG_CONFIG_HOME/vantor)
#   P/bin/vantor              the launcher (a link to the executable)
#   P/share/applications/     the desktop entry, which opens project files
#   P/share/mime/packages/    the project file types (*.vpj, *.vpjz)
#   P/share/icons/hicolor/    the program's icon
# The desktop caches of P/share are brought up to date unless DESTDIR is
# set (a package's own triggers do that on the target system).

set(VANTOR_INSTALL_PROGRAM_DIR lib/vantor)
set(VANTOR_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)

if(TARGET vantor)
  install(TARGETS vantor RUNTIME DESTINATION ${VANTOR_INSTALL_PROGRAM_DIR})
  # The desktop files live in the share folders below, not in the program folder.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${VANTOR_INSTALL_PROGRAM_DIR}
    PATTERN desktop EXCLUDE)
  # The launcher: a relative link, made here and installed as a link, so it
  # holds wherever the prefix lands (DESTDIR included) and is in the manifest.
  set(launcher ${CMAKE_BINARY_DIR}/launcher/vantor)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
  file(CREATE_LINK ../${VANTOR_INSTALL_PROGRAM_DIR}/vantor ${launcher} SYMBOLIC)
  install(PROGRAMS ${launcher} DESTINATION bin)
endif()

install(FILES ${VANTOR_DESKTOP_DIR}/vantor.desktop DESTINATION share/applications)
install(FILES ${VANTOR_DESKTOP_DIR}/vantor.xml DESTINATION share/mime/packages)
install(FILES ${VANTOR_DESKTOP_DIR}/vantor.svg DESTINATION share/icons/hicolor/scalable/apps)

find_program(VANTOR_UPDATE_MIME_DATABASE update-mime-database)
find_program(VANTOR_UPDATE_DESKTOP_DATABASE update-desktop-database)
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    set(share \"\${CMAKE_INSTALL_PREFIX}/share\")
    if(EXISTS \"${VANTOR_UPDATE_MIME_DATABASE}\")
      execute_process(COMMAND \"${VANTOR_UPDATE_MIME_DATABASE}\" \"\${share}/mime\" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(WARNING \"update-mime-database \${share}/mime failed: \${rc}\")
      endif()
    endif()
    if(EXISTS \"${VANTOR_UPDATE_DESKTOP_DATABASE}\")
      execute_process(COMMAND \"${VANTOR_UPDATE_DESKTOP_DATABASE}\" \"\${share}/applications\" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(WARNING \"update-desktop-database \${share}/applications failed: \${rc}\")
      endif()
    endif()
  endif()")

if(VANTOR_BUILD_TESTS AND TARGET vantor)
  add_subdirectory(tests/app)
endif()

# The guide's pictures are drawn by the program at build time (tools/vantor-helpshots).
install(DIRECTORY ${VANTOR_PROGRAM_DIR}/help/images DESTINATION ${VANTOR_INSTALL_PROGRAM_DIR}/help OPTIONAL)

# The Debian package of these install rules.
include(${CMAKE_CURRENT_LIST_DIR}/VantorPackage.cmake)
if(VANTOR_BUILD_TESTS AND TARGET vantor)
  add_subdirectory(tests/package)
endif()
