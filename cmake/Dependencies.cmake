# The libraries the engine is built on. SDL2 and SDL2_mixer are taken from
# their CMake packages where those are installed and through pkg-config
# otherwise; either way the targets are SDL2::SDL2 and SDL2_mixer::SDL2_mixer.
#
# The oldest versions the build needs (Debian 12 has each of them or newer):
# SDL2 2.24 for the virtual pads of the pad tests and the input scripts,
# SDL2_mixer 2.6 for the Timidity patch configuration of the Windows and web
# music, FluidSynth 2.2 for the preset pinning of the music route.
set(GALLERY_OLDEST_SDL2 2.24)
set(GALLERY_OLDEST_SDL2_MIXER 2.6)
set(GALLERY_OLDEST_FLUIDSYNTH 2.2)

# gallery_require_version(<name> <version found> <oldest> <Debian package>)
# stops the configuration with a message naming the package to update when
# the version found is older than the oldest one the build needs.
function(gallery_require_version name found oldest package)
  if(found STREQUAL "")
    message(STATUS "${name}: no version found, ${oldest} or newer assumed")
  elseif(found VERSION_LESS oldest)
    message(FATAL_ERROR "${name} ${found} is too old: the game needs ${name} ${oldest} or newer "
      "(on Debian: a newer ${package}).")
  endif()
endfunction()

# gallery_find_library(<package> <target> <pkg-config module> <oldest> <Debian package>)
macro(gallery_find_library package target module oldest debian_package)
  find_package(${package} CONFIG QUIET)
  if(TARGET ${target})
    set(_gallery_found_version "${${package}_VERSION}")
  else()
    find_package(PkgConfig REQUIRED)
    string(MAKE_C_IDENTIFIER "GALLERY_PC_${package}" prefix)
    pkg_check_modules(${prefix} IMPORTED_TARGET ${module})
    if(NOT ${prefix}_FOUND)
      message(FATAL_ERROR "${package} not found: the game needs ${package} ${oldest} or newer "
        "(on Debian: ${debian_package}).")
    endif()
    add_library(${target} ALIAS PkgConfig::${prefix})
    set(_gallery_found_version "${${prefix}_VERSION}")
  endif()
  gallery_require_version(${package} "${_gallery_found_version}" ${oldest} ${debian_package})
endmacro()

gallery_find_library(SDL2 SDL2::SDL2 sdl2 ${GALLERY_OLDEST_SDL2} libsdl2-dev)
gallery_find_library(SDL2_mixer SDL2_mixer::SDL2_mixer SDL2_mixer ${GALLERY_OLDEST_SDL2_MIXER}
  libsdl2-mixer-dev)

# Xlib, through which the engine asks the X server about its window where
# SDL's account of it falls short (velmorine/sdl/X11Window.cpp). SDL's
# development files bring it wherever SDL has X.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  find_package(X11)
endif()

# GoogleTest for the tests and Google Benchmark for the benchmarks are
# optional: what they are missing for is left out of the build.
# (The Windows build brings GoogleTest built from its sources, see
# cmake/Windows.cmake.)
set(GALLERY_BUILD_TESTS OFF)
if(BUILD_TESTING)
  if(NOT TARGET GTest::gtest_main)
    find_package(GTest QUIET)
  endif()
  if(TARGET GTest::gtest_main)
    include(GoogleTest)
    set(GALLERY_BUILD_TESTS ON)
  else()
    message(STATUS "GoogleTest not found: the tests are not built")
  endif()
endif()

set(GALLERY_BUILD_BENCHMARKS OFF)
if(GALLERY_BENCHMARKS)
  find_package(benchmark CONFIG QUIET)
  if(benchmark_FOUND)
    set(GALLERY_BUILD_BENCHMARKS ON)
  else()
    message(STATUS "Google Benchmark not found: the benchmarks are not built")
  endif()
endif()
