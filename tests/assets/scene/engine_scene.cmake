# Runs asset_scene headless in the game folder: every data file must load
# without a word from the engine (it names each file it cannot read on
# standard error), and the frames asked for must be captured. A second run
# asks for a missing file as well, to show that such a file would be noticed.
file(REMOVE_RECURSE "${CAPTURE_DIR}")
file(MAKE_DIRECTORY "${CAPTURE_DIR}")
set(headless VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=dummy)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${headless} VELMORINE_QUIT_AFTER_FRAMES=4
    VELMORINE_CAPTURE_FRAMES=2,3,4 VELMORINE_CAPTURE_DIR=${CAPTURE_DIR}
    "${SCENE}" "${ENGINE}"
  WORKING_DIRECTORY "${GAME_DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "asset_scene ended with ${rc}:\n${out}${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the engine complained while loading the game data:\n${err}")
endif()
foreach(n 2 3 4)
  if(NOT EXISTS "${CAPTURE_DIR}/frame-${n}.png")
    message(FATAL_ERROR "frame ${n} was not captured")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${headless} VELMORINE_QUIT_AFTER_FRAMES=1
    "${SCENE}" "${ENGINE}" --also-missing
  WORKING_DIRECTORY "${GAME_DIR}"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT err MATCHES "no-such-picture")
  message(FATAL_ERROR "a missing picture went unreported, so silence proves nothing:\n${err}")
endif()
message(STATUS "all game data loaded silently; captures in ${CAPTURE_DIR}")
