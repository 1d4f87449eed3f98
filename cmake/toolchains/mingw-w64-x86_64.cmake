# Cross build for 64-bit Windows with Debian's mingw-w64 compilers. The posix
# thread model is used: the win32 model has no std::thread or std::mutex.
# The GCC run-time libraries are linked statically, so the built programs need
# nothing beside the system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)
set(CMAKE_AR ${mingw_target}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_target}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${mingw_target}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${mingw_target}-objdump CACHE FILEPATH "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# Libraries and packages come from the mingw tree and from the prefixes named
# in CMAKE_FIND_ROOT_PATH (the SDL prefix, see cmake/WindowsSdl.cmake);
# programs (the generator, Python) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SDL2 and SDL2_mixer for Windows, as tools/windows-sdl.sh builds them into
# the user's cache folder; GALLERY_WINDOWS_SDL_PREFIX names another prefix.
if(NOT GALLERY_WINDOWS_SDL_PREFIX)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(cache_home "$ENV{XDG_CACHE_HOME}")
  else()
    set(cache_home "$ENV{HOME}/.cache")
  endif()
  set(GALLERY_WINDOWS_SDL_PREFIX "${cache_home}/sky-gallery/windows-sdl/current")
endif()
set(GALLERY_WINDOWS_SDL_PREFIX "${GALLERY_WINDOWS_SDL_PREFIX}" CACHE PATH
  "Prefix of SDL2 and SDL2_mixer built for Windows (tools/windows-sdl.sh)")
list(APPEND CMAKE_FIND_ROOT_PATH "${GALLERY_WINDOWS_SDL_PREFIX}")
