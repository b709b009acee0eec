# What `cmake --install` puts where, the desktop's own files (menu entry,
# icons, AppStream data, man pages) and the Debian package made by CPack.

# A Karvo.ini next to the programs keeps the build tree portable: settings,
# an edited dictionary and the learning output stay in build/bin. An
# installed tree has none and uses the user's own folders.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/bin/Karvo.ini)
  file(WRITE ${CMAKE_BINARY_DIR}/bin/Karvo.ini "")
endif()

set(VZ_APP_ID com.vexle.VexleZindy)
set(VZ_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vexle-zindy)

install(TARGETS zindy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/dictionary.dat ${PROJECT_SOURCE_DIR}/data/dictionary.LICENSE
        DESTINATION ${VZ_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${VZ_INSTALL_DOCDIR})

# The changelog a Debian package carries, compressed as the policy asks.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/share/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share
  COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/data/changelog > ${CMAKE_BINARY_DIR}/share/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
  VERBATIM)
set(VZ_GENERATED_DOCS ${CMAKE_BINARY_DIR}/share/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/share/changelog.gz DESTINATION ${VZ_INSTALL_DOCDIR})

if(VZ_BUILD_GUI)
  install(TARGETS vexle-zindy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The private support library; nothing links it from outside, so no
  # development link.
  install(TARGETS vzsupport LIBRARY DESTINATION ${VZ_INSTALL_LIBDIR} NAMELINK_SKIP)
  # The manual with its pictures and the practice game, as the build put
  # them next to the programs.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/docs ${CMAKE_BINARY_DIR}/bin/games DESTINATION ${VZ_INSTALL_DATADIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/${VZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/${VZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/res/icons/vexle-zindy-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vexle-zindy.png)
  endforeach()
endif()

# Man pages from the programs' own --help and --version.
find_program(VZ_HELP2MAN help2man)
if(VZ_HELP2MAN)
  set(VZ_MAN_zindy "the parts of the Vexle Zindy assistant, one command each")
  set(VZ_MAN_vexle-zindy "an assistant that plays the Tulo word game in your browser")
  foreach(program zindy vexle-zindy)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${VZ_HELP2MAN} --no-info --no-discard-stderr --section=1 "--name=${VZ_MAN_${program}}"
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program}
      VERBATIM)
    list(APPEND VZ_GENERATED_DOCS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
else()
  message(WARNING "help2man not found: no man pages (scripts/install-deps installs it)")
endif()
add_custom_target(generated-docs ALL DEPENDS ${VZ_GENERATED_DOCS})

# The Debian package: `cpack` in the build folder (`cpack -G DEB`).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexle-zindy)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vexle <support@vexle.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "assistant that plays the Tulo word game in a browser")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vexle Zindy finds the browser window that shows the Tulo word game, reads
the six letter tiles, lists every dictionary word they spell and plays the
list with mouse clicks at the chosen speed. The zindy tool runs its parts
one at a time for scripting. X11 desktops only.")
# A helper beside a game rather than a game of its own (which would live in
# /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.vexle.com)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)
include(CPack)
