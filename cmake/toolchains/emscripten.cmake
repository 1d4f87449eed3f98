# The web build: emscripten's own toolchain file, found beside the emcc on
# the PATH, with SDL2 and SDL2_mixer as tools/web-sdl.sh builds them.
find_program(GALLERY_EMCC emcc REQUIRED)
get_filename_component(emcc_real "${GALLERY_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emcc_real}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# emcc runs its JavaScript passes with node, which finds their parser among
# the system's node modules; the linker runs with that module path.
find_path(GALLERY_NODE_MODULES acorn PATHS /usr/share/nodejs /usr/lib/nodejs
  NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(GALLERY_NODE_MODULES)
  set(CMAKE_C_LINKER_LAUNCHER env "NODE_PATH=${GALLERY_NODE_MODULES}")
  set(CMAKE_CXX_LINKER_LAUNCHER env "NODE_PATH=${GALLERY_NODE_MODULES}")
  set(ENV{NODE_PATH} "${GALLERY_NODE_MODULES}")
endif()

# SDL2 and SDL2_mixer for the web, from the user's cache folder;
# GALLERY_WEB_SDL_PREFIX names another prefix.
if(NOT GALLERY_WEB_SDL_PREFIX)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(cache_home "$ENV{XDG_CACHE_HOME}")
  else()
    set(cache_home "$ENV{HOME}/.cache")
  endif()
  set(GALLERY_WEB_SDL_PREFIX "${cache_home}/sky-gallery/web-sdl/current")
endif()
set(GALLERY_WEB_SDL_PREFIX "${GALLERY_WEB_SDL_PREFIX}" CACHE PATH
  "Prefix of SDL2 and SDL2_mixer built for the web (tools/web-sdl.sh)")
list(APPEND CMAKE_FIND_ROOT_PATH "${GALLERY_WEB_SDL_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${GALLERY_WEB_SDL_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(SDL2_DIR "${GALLERY_WEB_SDL_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2's package file")
set(SDL2_mixer_DIR "${GALLERY_WEB_SDL_PREFIX}/lib/cmake/SDL2_mixer" CACHE PATH
  "SDL2_mixer's package file")
