# An engine export whose signature differs from the interface list does not
# compile, while the same export as the list declares it does.
#   cmake -DCOMPILER=<c++ compiler> -DSOURCE_DIR=<project> -DHERE=<this folder> -P signature_check.cmake
function(compile source result_var output_var)
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 -fsyntax-only -I "${SOURCE_DIR}" "${HERE}/${source}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

compile(MatchingExport.cpp matching_result matching_output)
if(NOT matching_result EQUAL 0)
  message(FATAL_ERROR "expected MatchingExport.cpp to compile, got exit ${matching_result}:\n"
    "${matching_output}")
endif()

compile(DifferingExport.cpp differing_result differing_output)
if(differing_result EQUAL 0)
  message(FATAL_ERROR "expected DifferingExport.cpp to be refused, but it compiled")
endif()
if(NOT differing_output MATCHES "PlaySample")
  message(FATAL_ERROR "expected the refusal to name PlaySample, got:\n${differing_output}")
endif()
message(STATUS "a differing export is refused:\n${differing_output}")
