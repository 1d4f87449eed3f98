# The installed game is the ready-to-run folder itself: Launcher.exe,
# Velmorine.dll, setup.ini and data/ side by side, started with that folder
# as the working directory. `cmake --install <build> --prefix <folder>` lays
# it out; `cpack` (or the package target) packs it into one archive.
install(TARGETS launcher RUNTIME DESTINATION .)
# A DLL is a RUNTIME artefact on Windows (its import library is no part of
# the game), a shared library a LIBRARY one elsewhere.
install(TARGETS velmorine
  RUNTIME DESTINATION .
  LIBRARY DESTINATION .
  ARCHIVE DESTINATION import-library EXCLUDE_FROM_ALL)
install(FILES "${GAME_DIR}/setup.ini" DESTINATION .)
install(DIRECTORY "${GAME_DIR}/data" DESTINATION .)

set(CPACK_PACKAGE_NAME "SkyGallery")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_VENDOR "Sky Gallery developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A small shooting gallery under an evening sky")
if(WIN32)
  # One zip of the game folder, the programs stripped, for 64-bit Windows.
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64")
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_STRIP_FILES ON)
else()
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CMAKE_SYSTEM_NAME}")
  set(CPACK_GENERATOR "TGZ")
endif()
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
