# The installed game is the ready-to-run folder: Launcher.exe, Velmorine.dll,
# setup.ini, data/ and (but on Windows) the window's icon.bmp side by side,
# started with that folder as the working directory. `cmake --install <build> --prefix <dir>`
# lays it out; `cpack` (or the package target) packs the same into one
# archive and, but on Windows, a Debian package (cmake/DebianPackage.cmake).
#
# On Windows the prefix is the game folder. Elsewhere the prefix is one that
# desktops know (~/.local, /usr/local, /usr): the game folder goes to
# lib/sky-gallery, a launcher that starts the game in the player's own folder
# (links to that one's programs and data beside the player's own setup.ini)
# to bin/sky-gallery, the menu entry to share/applications and the icon to
# share/icons/hicolor.
if(WIN32)
  set(game_dest ".")
else()
  set(GALLERY_INSTALL_GAME_DIR "lib/sky-gallery" CACHE STRING
    "Where the game folder goes, relative to the install prefix")
  set(game_dest "${GALLERY_INSTALL_GAME_DIR}")
endif()

install(TARGETS launcher RUNTIME DESTINATION "${game_dest}")
# A DLL is a RUNTIME artefact on Windows (its import library is no part of
# the game), a shared library a LIBRARY one elsewhere.
install(TARGETS velmorine
  RUNTIME DESTINATION "${game_dest}"
  LIBRARY DESTINATION "${game_dest}"
  ARCHIVE DESTINATION import-library EXCLUDE_FROM_ALL)
install(FILES "${GAME_DIR}/setup.ini" DESTINATION "${game_dest}")
# The Windows window takes the program's own icon resource instead.
if(NOT WIN32)
  install(FILES "${GAME_DIR}/icon.bmp" DESTINATION "${game_dest}")
endif()
install(DIRECTORY "${GAME_DIR}/data" DESTINATION "${game_dest}")

if(NOT WIN32)
  # The launcher finds the game folder from its own place, so that the
  # archive may be unpacked into any prefix.
  # It goes to bin/, but in the Debian package, whose commands of games lie
  # in games/ (cmake/DebianPackage.cmake installs that one).
  file(RELATIVE_PATH GAME_FROM_BIN "/prefix/bin" "/prefix/${game_dest}")
  configure_file("${PROJECT_SOURCE_DIR}/app/desktop/sky-gallery.in"
    "${CMAKE_BINARY_DIR}/desktop/sky-gallery" @ONLY)
  install(CODE "
    if(NOT \"\$ENV{GALLERY_PACKING}\" STREQUAL \"DEB\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/bin\" TYPE PROGRAM
        FILES \"${CMAKE_BINARY_DIR}/desktop/sky-gallery\")
    endif()")
  install(DIRECTORY "${GALLERY_ICON_DIR}/hicolor" DESTINATION share/icons)
  install(CODE "
    set(TEMPLATE \"${PROJECT_SOURCE_DIR}/app/desktop/sky-gallery.desktop.in\")
    set(GAME_DIR \"${game_dest}\")
    set(PACKING \"\$ENV{GALLERY_PACKING}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake\")")
endif()

set(CPACK_PACKAGE_NAME "SkyGallery")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${GALLERY_VENDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The archives' programs carry no debug information. `cmake --install` keeps
# it, as packagers expect (they split it off themselves); `cmake --install
# <build> --strip` strips the installed copy too.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  # One zip of the game folder for 64-bit Windows.
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64")
  set(CPACK_GENERATOR "ZIP")
  # Beside the game folder's files, what a Windows player reads first: the
  # game, its controls, how to start it from the zip's folder, its settings
  # and its messages. (Written before CPack is included, which leaves the
  # source archive's name in CPACK_PACKAGE_FILE_NAME.)
  include("${PROJECT_SOURCE_DIR}/cmake/WindowsReadme.cmake")
  gallery_windows_readme("${PROJECT_SOURCE_DIR}/app/windows/README.txt.in"
    "${CMAKE_BINARY_DIR}/README.txt")
  install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION "${game_dest}")
else()
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CMAKE_SYSTEM_NAME}")
  set(CPACK_GENERATOR "TGZ;DEB")
  include("${PROJECT_SOURCE_DIR}/cmake/DebianPackage.cmake")
endif()
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
# Tells the install code that it is packing an archive, not installing.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/Packing.cmake")
include(CPack)
