# libFuzzer targets. They are built only in the fuzzing configuration
# (clang, GALLERY_FUZZING=ON). Each target gives the test command two CTest
# runs, labelled "fuzz", that come out the same on every run of one commit:
#   fuzz.NAME.replay  every file of the target's corpus, once each: the seeds
#                     and every input that ever broke the target, kept there
#                     as a regression input;
#   fuzz.NAME         GALLERY_FUZZ_RUNS inputs made from that corpus with the
#                     fixed seed GALLERY_FUZZ_SEED, in one process.
# tools/fuzz-long.sh fuzzes every target for longer, with random seeds.
set(GALLERY_FUZZ_RUNS 100000 CACHE STRING "Inputs each fuzz target runs in the test command")
set(GALLERY_FUZZ_SEED 1 CACHE STRING "Seed of the fuzz runs in the test command")
# Fault detectors, with room for a loaded machine: a single input that runs
# longer than this is a hang, and a process that grows past the memory limit
# (or asks for that much at once) is out of memory, both reported as a crash.
set(GALLERY_FUZZ_INPUT_TIMEOUT 20 CACHE STRING "Seconds one fuzz input may take")
set(GALLERY_FUZZ_RSS_LIMIT_MB 2048 CACHE STRING "Megabytes a fuzz target may use")
# Every target, one a line: name, executable, corpus, dictionary (for
# tools/fuzz-long.sh).
set(GALLERY_FUZZER_LIST "${CMAKE_BINARY_DIR}/fuzzers.txt")
if(GALLERY_FUZZING)
  file(WRITE "${GALLERY_FUZZER_LIST}" "")
endif()
set(GALLERY_FUZZ_DRIVER "${CMAKE_CURRENT_LIST_DIR}/fuzz-test.sh")

# gallery_add_fuzzer(NAME name SOURCES a.cpp ... [LIBRARIES lib ...] CORPUS dir
#                    [DICTIONARY file])
# DICTIONARY: the words of the target's format, one a line, quoted (libFuzzer's
# dictionary form), from which the fuzzer builds inputs. The sources include
# the project's headers from its top folder, as the libraries' do.
function(gallery_add_fuzzer)
  cmake_parse_arguments(FZ "" "NAME;CORPUS;DICTIONARY" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT GALLERY_FUZZING)
    return()
  endif()
  add_executable(${FZ_NAME} ${FZ_SOURCES})
  target_include_directories(${FZ_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${FZ_NAME} PRIVATE ${FZ_LIBRARIES})
  target_compile_options(${FZ_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${FZ_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  file(APPEND "${GALLERY_FUZZER_LIST}"
    "${FZ_NAME}|${CMAKE_CURRENT_BINARY_DIR}/${FZ_NAME}|${FZ_CORPUS}|${FZ_DICTIONARY}\n")
  set(work "${CMAKE_BINARY_DIR}/fuzz-work/${FZ_NAME}")
  set(limits ${GALLERY_FUZZ_INPUT_TIMEOUT} ${GALLERY_FUZZ_RSS_LIMIT_MB})
  add_test(NAME fuzz.${FZ_NAME}.replay
    COMMAND bash ${GALLERY_FUZZ_DRIVER} replay $<TARGET_FILE:${FZ_NAME}> ${FZ_CORPUS}
      ${work}/replay ${limits})
  add_test(NAME fuzz.${FZ_NAME}
    COMMAND bash ${GALLERY_FUZZ_DRIVER} fuzz $<TARGET_FILE:${FZ_NAME}> ${FZ_CORPUS}
      ${work}/fuzz ${limits} ${GALLERY_FUZZ_RUNS} ${GALLERY_FUZZ_SEED} ${FZ_DICTIONARY})
  set_tests_properties(fuzz.${FZ_NAME}.replay fuzz.${FZ_NAME} PROPERTIES
    LABELS fuzz TIMEOUT 600)
endfunction()
