# Read by cpack for each package it makes (CPACK_GENERATOR is then the one
# at work), before it installs the project into the package's tree: the
# install code then writes a menu entry that names no absolute path
# (cmake/DesktopEntry.cmake), and puts the launcher where that package
# wants it (bin/ in the archive, games/ in the .deb: cmake/DebianPackage.cmake).
set(ENV{GALLERY_PACKING} "${CPACK_GENERATOR}")

if(CPACK_GENERATOR STREQUAL "DEB")
  # A Debian synopsis starts with no article.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shooting gallery under an evening sky")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

  # The libraries the programs need, as Debian packages: dpkg-shlibdeps
  # reads them from the programs (it wants a debian/control file in the
  # folder it runs in, which may be empty).
  find_program(GALLERY_SHLIBDEPS dpkg-shlibdeps)
  if(NOT GALLERY_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing: the Debian package takes its dependencies "
      "from it (on Debian: dpkg-dev, which tools/install-deps.sh installs).")
  endif()
  file(MAKE_DIRECTORY "${CPACK_GALLERY_SHLIBDEPS_DIR}/debian")
  file(WRITE "${CPACK_GALLERY_SHLIBDEPS_DIR}/debian/control" "")
  execute_process(COMMAND "${GALLERY_SHLIBDEPS}" -O ${CPACK_GALLERY_PROGRAMS}
    WORKING_DIRECTORY "${CPACK_GALLERY_SHLIBDEPS_DIR}"
    OUTPUT_VARIABLE shlibdeps ERROR_VARIABLE shlibdeps_error RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT shlibdeps MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of the programs: ${shlibdeps_error}")
  endif()
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS} "${CMAKE_MATCH_1}")
endif()
