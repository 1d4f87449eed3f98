# The libraries the engine is built on. SDL2 and SDL2_mixer are taken from
# their CMake packages where those are installed and through pkg-config
# otherwise; either way the targets are SDL2::SDL2 and SDL2_mixer::SDL2_mixer.

# gallery_find_library(<package> <target> <pkg-config module>)
macro(gallery_find_library package target module)
  find_package(${package} CONFIG QUIET)
  if(NOT TARGET ${target})
    find_package(PkgConfig REQUIRED)
    string(MAKE_C_IDENTIFIER "GALLERY_PC_${package}" prefix)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
    add_library(${target} ALIAS PkgConfig::${prefix})
  endif()
endmacro()

gallery_find_library(SDL2 SDL2::SDL2 sdl2)
gallery_find_library(SDL2_mixer SDL2_mixer::SDL2_mixer SDL2_mixer)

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
