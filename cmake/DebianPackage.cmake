# The Debian package, made by CPack's DEB generator beside the archive:
# build/default/package/sky-gallery_<version>-<revision>_<arch>.deb.
#
# It holds the installed tree under /usr, as Debian lays out a game: the
# command /usr/games/sky-gallery (a copy of the launcher that finds the game
# folder from games/), the game folder /usr/lib/sky-gallery, the menu entry
# and the icons under /usr/share, and beside them what every Debian package
# carries: /usr/share/doc/sky-gallery/copyright and changelog.Debian.gz and
# the command's manual page. Those are written here, at configure time; the
# install code puts them into the package's tree only when CPack packs the
# .deb (GALLERY_PACKING, cmake/Packing.cmake), so `cmake --install` and the
# archive keep their layout.
#
# Expects game_dest (the game folder, relative to the prefix).

# The Debian revision of the package (the part after the version): a second
# package of one version, such as the install check's upgrade, gets a
# higher one.
set(GALLERY_DEB_REVISION "1" CACHE STRING "Debian revision of the .deb (its version's last part)")
set(deb_version "${PROJECT_VERSION}-${GALLERY_DEB_REVISION}")
set(deb_dir "${CMAKE_BINARY_DIR}/debian")
set(deb_maintainer "${GALLERY_VENDOR} <maintainers@users.noreply.c-seed-626b6d50.example>")

# The command, from games/.
file(RELATIVE_PATH GAME_FROM_BIN "/prefix/games" "/prefix/${game_dest}")
configure_file("${PROJECT_SOURCE_DIR}/app/desktop/sky-gallery.in"
  "${deb_dir}/games/sky-gallery" @ONLY)

find_program(GALLERY_GZIP gzip REQUIRED)
# gzip -9n: the files' names and times stay out, so that two builds of one
# commit give the same bytes.
function(gallery_gzip source target)
  execute_process(COMMAND "${GALLERY_GZIP}" -9n -c "${source}" OUTPUT_FILE "${target}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()

# (Lintian warns, initial-upload-closes-no-bugs, that the first entry closes
# no request in Debian's bug tracker: the package is not uploaded to
# Debian's archive, where a new package answers such a request.)
#
# The changelog's newest entry is this package's version: a build of
# another revision than the one the changelog names last gets an entry of
# its own on top (with the newest entry's date, so that it stays the same
# from build to build).
file(READ "${PROJECT_SOURCE_DIR}/app/debian/changelog" changelog)
string(REGEX MATCH "^sky-gallery \\(([^)]+)\\)" _ "${changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL deb_version)
  string(REGEX MATCH "\n -- [^\n]*>  ([^\n]+)" _ "${changelog}")
  set(changelog "sky-gallery (${deb_version}) unstable; urgency=medium

  * Rebuilt as revision ${GALLERY_DEB_REVISION} of ${PROJECT_VERSION}.

 -- ${deb_maintainer}  ${CMAKE_MATCH_1}

${changelog}")
endif()
file(WRITE "${deb_dir}/changelog.Debian" "${changelog}")
gallery_gzip("${deb_dir}/changelog.Debian" "${deb_dir}/changelog.Debian.gz")

set(VERSION "${PROJECT_VERSION}")
set(GAME_FOLDER "/usr/${game_dest}")
configure_file("${PROJECT_SOURCE_DIR}/app/debian/sky-gallery.6" "${deb_dir}/sky-gallery.6" @ONLY)
gallery_gzip("${deb_dir}/sky-gallery.6" "${deb_dir}/sky-gallery.6.gz")

install(CODE "
  if(\"\$ENV{GALLERY_PACKING}\" STREQUAL \"DEB\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/games\" TYPE PROGRAM
      FILES \"${deb_dir}/games/sky-gallery\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc/sky-gallery\" TYPE FILE
      FILES \"${PROJECT_SOURCE_DIR}/app/debian/copyright\" \"${deb_dir}/changelog.Debian.gz\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/man/man6\" TYPE FILE
      FILES \"${deb_dir}/sky-gallery.6.gz\")
  endif()")

set(CPACK_DEBIAN_PACKAGE_NAME "sky-gallery")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${GALLERY_DEB_REVISION}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${deb_maintainer}")
# Below the synopsis (cmake/Packing.cmake), the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "An evening sky stretches wider than the screen; cacos rise from behind the
hills and now and then stop to spit a fire that swells and bursts, and
skulls fly in from either end and stop to swell and explode. Shoot them
before they hurt you.

Played with the mouse, the keyboard or a gamepad, in a window or
fullscreen, with sound effects and music.")
# The General MIDI sound font that the engine plays the music with
# (/usr/share/sounds/sf2/FluidR3_GM.sf2), and the libraries the programs
# need, which cmake/Packing.cmake asks dpkg-shlibdeps for when it packs.
# (CPack's own CPACK_DEBIAN_PACKAGE_SHLIBDEPS would do that too, but it then
# adds maintainer scripts that run ldconfig for Velmorine.dll, which lies in
# the game's folder where the dynamic linker never looks.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fluid-soundfont-gm")
set(CPACK_GALLERY_PROGRAMS "${GAME_DIR}/Launcher.exe" "${GAME_DIR}/Velmorine.dll")
set(CPACK_GALLERY_SHLIBDEPS_DIR "${deb_dir}/shlibdeps")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
