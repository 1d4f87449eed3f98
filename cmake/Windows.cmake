# The Windows build: a cross build with mingw-w64 (the windows preset and
# cmake/toolchains/mingw-w64-x86_64.cmake), whose tests run under wine.

# SDL2 and SDL2_mixer, built as static libraries by tools/windows-sdl.sh: the
# engine DLL carries them. Their packages name the static mixer
# SDL2_mixer::SDL2_mixer-static, and it does not bring SDL with it.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2_mixer::SDL2_mixer-static SDL2::SDL2)
endif()

# GoogleTest is built from its sources with the cross compiler. Without
# them (a machine set up for the zip alone) the tests are left out.
set(GALLERY_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest sources, built for Windows with the project")
if(BUILD_TESTING AND NOT TARGET GTest::gtest_main
   AND EXISTS "${GALLERY_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GALLERY_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# Every test program of this build runs under wine, each in a fresh copy of
# a prepared wine prefix (tests/windows/wine-run.sh).
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(GALLERY_WINE_ROOT "${CMAKE_BINARY_DIR}/wine")
  set(CMAKE_CROSSCOMPILING_EMULATOR
    "${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh;--root;${GALLERY_WINE_ROOT}")
endif()

# Resources of the Windows programs (.rc files, compiled by windres).
enable_language(RC)
