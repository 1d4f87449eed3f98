# The installed game is the ready-to-run folder itself: Launcher.exe,
# Velmorine.dll, setup.ini and data/ side by side, started with that folder
# as the working directory. `cmake --install <build> --prefix <folder>` lays
# it out; `cpack` (or the package target) packs it into one archive.
install(TARGETS launcher RUNTIME DESTINATION .)
install(TARGETS velmorine LIBRARY DESTINATION .)
install(FILES "${GAME_DIR}/setup.ini" DESTINATION .)
install(DIRECTORY "${GAME_DIR}/data" DESTINATION .)

set(CPACK_PACKAGE_NAME "SkyGallery")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_VENDOR "Sky Gallery developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A small shooting gallery under an evening sky")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CMAKE_SYSTEM_NAME}")
set(CPACK_GENERATOR "TGZ")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
