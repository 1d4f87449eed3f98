# Run at install time (and by cpack): writes the menu entry
# share/applications/sky-gallery.desktop for the prefix being installed to.
#
# Installed with `cmake --install`, the entry names the installed launcher
# and game folder by their absolute paths, so that it works at once whatever
# the prefix. In the archive, which may be unpacked into any prefix, it names
# the launcher `sky-gallery` alone, to be found on the PATH (prefix/bin).
#
# Expects TEMPLATE, GAME_DIR (the game folder, relative to the prefix) and
# PACKING (non-empty under cpack).

# A value of an Exec key: quoted where it must be, with the characters that
# stay special inside quotes escaped, then escaped as a desktop-file string.
function(exec_argument value out)
  string(REPLACE "%" "%%" value "${value}")
  if(value MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" value "${value}")
    set(value "\"${value}\"")
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A plain string value: backslashes and line breaks escaped.
function(string_value value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(PACKING)
  set(START_LINES "Exec=sky-gallery\nTryExec=sky-gallery")
else()
  set(launcher "${CMAKE_INSTALL_PREFIX}/bin/sky-gallery")
  exec_argument("${launcher}" exec)
  string_value("${launcher}" try)
  string_value("${CMAKE_INSTALL_PREFIX}/${GAME_DIR}" path)
  set(START_LINES "Exec=${exec}\nTryExec=${try}\nPath=${path}")
endif()

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/sky-gallery.desktop")
configure_file("${TEMPLATE}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")

# Where the prefix's icon theme keeps a cache of its icons, desktops look
# only in the cache: bring it up to date, so that the new icon is found.
set(theme "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/icons/hicolor")
if(NOT PACKING AND "$ENV{DESTDIR}" STREQUAL "" AND EXISTS "${theme}/icon-theme.cache")
  find_program(icon_cache_tool NAMES gtk-update-icon-cache gtk4-update-icon-cache)
  if(icon_cache_tool)
    execute_process(COMMAND "${icon_cache_tool}" --quiet --ignore-theme-index --force "${theme}")
  endif()
endif()
