# README.txt of the Windows zip, written at configure time from
# app/windows/README.txt.in: plain text with Windows line ends (CRLF) in
# UTF-8 with a byte order mark, as Notepad reads it. Its list of controls is
# the controls table of README.md, so the two never disagree.

# The rows of README.md's controls table as aligned lines of plain text: the
# mouse or key and what it does, and below it the gamepad's control. The
# table's touch column is the web page's alone.
function(gallery_controls_as_text readme result)
  file(READ "${readme}" text)
  string(FIND "${text}" "| Mouse and keyboard | Gamepad | Touch screen (in the page) | What it does |" start)
  if(start LESS 0)
    message(FATAL_ERROR "${readme} has no controls table")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "\n\n" end)
  string(SUBSTRING "${text}" 0 ${end} table)
  # A row's text may hold semicolons, CMake's list separator.
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" table "${table}")
  string(REPLACE "`" "" table "${table}")
  string(REPLACE "\n" ";" rows "${table}")
  list(REMOVE_AT rows 0 1)  # the header and its rule
  set(width 0)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^\\| *([^|]*[^ |]) *\\| *([^|]*[^ |]) *\\| *([^|]*[^ |]) *\\| *([^|]*[^ |]) *\\|$")
      message(FATAL_ERROR "${readme}: not a row of the controls table: ${row}")
    endif()
    string(LENGTH "${CMAKE_MATCH_1}" length)
    if(length GREATER width)
      set(width ${length})
    endif()
  endforeach()
  set(lines "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^\\| *([^|]*[^ |]) *\\| *([^|]*[^ |]) *\\| *([^|]*[^ |]) *\\| *([^|]*[^ |]) *\\|$" _ "${row}")
    string(LENGTH "${CMAKE_MATCH_1}" length)
    math(EXPR padding "${width} - ${length} + 3")
    string(REPEAT " " ${padding} gap)
    string(REPEAT " " ${width} indent)
    string(APPEND lines "  ${CMAKE_MATCH_1}${gap}${CMAKE_MATCH_4}\n")
    string(APPEND lines "  ${indent}   gamepad: ${CMAKE_MATCH_2}\n")
  endforeach()
  string(REPLACE "${semicolon}" ";" lines "${lines}")
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# gallery_windows_readme(<template> <output>)
function(gallery_windows_readme template output)
  set(readme "${PROJECT_SOURCE_DIR}/README.md")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY
    CMAKE_CONFIGURE_DEPENDS "${readme}" "${template}")
  gallery_controls_as_text("${readme}" GALLERY_CONTROLS)
  file(READ "${template}" text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 byte_order_mark)
  set(text "${byte_order_mark}${text}")
  # Written only when it changes, so that an unchanged README packs nothing anew.
  set(old "")
  if(EXISTS "${output}")
    file(READ "${output}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${output}" "${text}")
  endif()
endfunction()
