# The names of the engine interface, from its one list
# (interface/EngineInterface.h) as the compiler's own preprocessor expands
# it (cmake/EngineInterfaceNames.cpp), for what CMake builds from them: the
# stand-in engines' export lists and the check of the engine's exports.
#   GALLERY_ENGINE_OPERATIONS  the operations the game calls, in list order
#   GALLERY_ENGINE_NAMES_ONLY  the names it binds and never calls
set(names_source "${PROJECT_SOURCE_DIR}/cmake/EngineInterfaceNames.cpp")
if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
  set(preprocess_only /nologo /EP /TP)
else()
  set(preprocess_only -E -P -x c++)
endif()
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} ${preprocess_only} -std=c++20 -I "${PROJECT_SOURCE_DIR}"
    "${names_source}"
  OUTPUT_VARIABLE expanded_list
  ERROR_VARIABLE preprocessor_errors
  RESULT_VARIABLE preprocessor_result)
if(NOT preprocessor_result EQUAL 0)
  message(FATAL_ERROR "The interface list could not be expanded:\n${preprocessor_errors}")
endif()
string(REGEX MATCHALL "gallery_(operation|name_only) +[A-Za-z0-9_]+" interface_entries
  "${expanded_list}")
set(GALLERY_ENGINE_OPERATIONS "")
set(GALLERY_ENGINE_NAMES_ONLY "")
foreach(entry IN LISTS interface_entries)
  string(REGEX REPLACE "^gallery_([a-z_]+) +" "\\1;" entry "${entry}")
  list(GET entry 0 kind)
  list(GET entry 1 name)
  if(kind STREQUAL "operation")
    list(APPEND GALLERY_ENGINE_OPERATIONS ${name})
  else()
    list(APPEND GALLERY_ENGINE_NAMES_ONLY ${name})
  endif()
endforeach()
if(NOT GALLERY_ENGINE_OPERATIONS)
  message(FATAL_ERROR "The interface list expanded to no operations:\n${expanded_list}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/interface/EngineInterface.h" "${names_source}")
unset(names_source)
unset(preprocess_only)
unset(expanded_list)
unset(preprocessor_errors)
unset(preprocessor_result)
unset(interface_entries)
