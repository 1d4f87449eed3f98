# libFuzzer targets. They are built only in the fuzzing configuration
# (clang, GALLERY_FUZZING=ON). Each target is also registered as a short
# CTest run over its seed corpus, labelled "fuzz"; the length of that run is
# GALLERY_FUZZ_SECONDS. tools/fuzz-long.sh runs every target for longer.
set(GALLERY_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs in the test command")
# One input that runs longer than this is a hang, reported like a crash.
set(GALLERY_FUZZ_INPUT_TIMEOUT 20 CACHE STRING "Seconds one fuzz input may take")
# Every target, one a line: name, executable, seed corpus (for tools/fuzz-long.sh).
set(GALLERY_FUZZER_LIST "${CMAKE_BINARY_DIR}/fuzzers.txt")
if(GALLERY_FUZZING)
  file(WRITE "${GALLERY_FUZZER_LIST}" "")
endif()

# gallery_add_fuzzer(NAME name SOURCES a.cpp ... [LIBRARIES lib ...] CORPUS dir)
function(gallery_add_fuzzer)
  cmake_parse_arguments(FZ "" "NAME;CORPUS" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT GALLERY_FUZZING)
    return()
  endif()
  add_executable(${FZ_NAME} ${FZ_SOURCES})
  target_link_libraries(${FZ_NAME} PRIVATE ${FZ_LIBRARIES})
  target_compile_options(${FZ_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${FZ_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_property(GLOBAL APPEND PROPERTY GALLERY_FUZZERS "${FZ_NAME}|${FZ_CORPUS}")
  file(APPEND "${GALLERY_FUZZER_LIST}"
    "${FZ_NAME}|${CMAKE_CURRENT_BINARY_DIR}/${FZ_NAME}|${FZ_CORPUS}\n")
  set(work "${CMAKE_BINARY_DIR}/fuzz-work/${FZ_NAME}")
  add_test(NAME fuzz.${FZ_NAME}
    COMMAND ${CMAKE_COMMAND} -E env UBSAN_OPTIONS=halt_on_error=1
      $<TARGET_FILE:${FZ_NAME}> -max_total_time=${GALLERY_FUZZ_SECONDS}
      -timeout=${GALLERY_FUZZ_INPUT_TIMEOUT} -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix=${work}/ ${work}/corpus ${FZ_CORPUS})
  set_tests_properties(fuzz.${FZ_NAME} PROPERTIES LABELS fuzz
    TIMEOUT 300 FIXTURES_REQUIRED fuzz.${FZ_NAME}.dir)
  add_test(NAME fuzz.${FZ_NAME}.prepare
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}/corpus)
  set_tests_properties(fuzz.${FZ_NAME}.prepare PROPERTIES LABELS fuzz
    FIXTURES_SETUP fuzz.${FZ_NAME}.dir)
endfunction()
