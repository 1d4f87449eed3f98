# The ready-to-run game folder: Launcher.exe, Velmorine.dll, setup.ini and
# data/ side by side. The game is started with this folder as its working
# directory.
set(GAME_DIR "${CMAKE_BINARY_DIR}/game" CACHE INTERNAL "Ready-to-run game folder")
file(MAKE_DIRECTORY "${GAME_DIR}")
# The game's icon for desktops and for the Windows program's resources,
# drawn there by the build (tools/CMakeLists.txt).
set(GALLERY_ICON_DIR "${CMAKE_BINARY_DIR}/icons" CACHE INTERNAL "The icon theme folder")

# Places a target's output in the game folder under an exact file name
# (the game and the engine keep their Windows names on every platform).
function(gallery_place_in_game_folder target file_name)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ""
    OUTPUT_NAME "${file_name}"
    RUNTIME_OUTPUT_DIRECTORY "${GAME_DIR}"
    LIBRARY_OUTPUT_DIRECTORY "${GAME_DIR}")
endfunction()
