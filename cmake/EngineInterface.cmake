# The names of the engine interface, read from its one list
# (interface/EngineInterface.h) for what CMake builds from them: the stand-in
# engines' export lists and the check of the engine's exports.
#   GALLERY_ENGINE_OPERATIONS  the operations the game calls, in list order
#   GALLERY_ENGINE_NAMES_ONLY  the names it binds and never calls
file(READ "${PROJECT_SOURCE_DIR}/interface/EngineInterface.h" interface_text)
string(FIND "${interface_text}" "#define VELMORINE_ENTRY_POINTS(" list_start)
string(SUBSTRING "${interface_text}" ${list_start} -1 interface_text)
string(FIND "${interface_text}" "// clang-format on" list_end)
string(SUBSTRING "${interface_text}" 0 ${list_end} interface_text)
string(REGEX MATCHALL "VELMORINE_(OPERATION|NAME_ONLY)\\(([^,)]+, *)?[A-Za-z0-9_]+[,)]"
  interface_entries "${interface_text}")
set(GALLERY_ENGINE_OPERATIONS "")
set(GALLERY_ENGINE_NAMES_ONLY "")
foreach(entry IN LISTS interface_entries)
  if(entry MATCHES "^VELMORINE_OPERATION\\([^,]+, *([A-Za-z0-9_]+),$")
    list(APPEND GALLERY_ENGINE_OPERATIONS ${CMAKE_MATCH_1})
  elseif(entry MATCHES "^VELMORINE_NAME_ONLY\\(([A-Za-z0-9_]+)\\)$")
    list(APPEND GALLERY_ENGINE_NAMES_ONLY ${CMAKE_MATCH_1})
  else()
    message(FATAL_ERROR "interface/EngineInterface.h: cannot read the entry ${entry}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/interface/EngineInterface.h")
unset(interface_text)
unset(interface_entries)
