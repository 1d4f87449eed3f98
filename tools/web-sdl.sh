#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer as static WebAssembly libraries with
# emscripten, from Debian's own source packages (tools/sdl-sources.sh), and
# prints the prefix they are installed in. SDL2 is compiled file by file
# with the configuration header it ships for this target, which takes
# seconds where its own configure step would take minutes; SDL2_mixer
# carries WAV and MIDI only, the MIDI through its built-in Timidity.
#
# The prefix is kept in the user's cache folder, named after the two source
# versions, the compiler's version and this script's own content, so a
# changed script or a new version builds afresh and everything else is
# reused. The link <cache>/web-sdl/current points at the prefix last built;
# the web preset finds SDL there.
#
#   tools/web-sdl.sh           # build when needed, print the prefix
#   GALLERY_WEB_SDL_JOBS=4 tools/web-sdl.sh
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
prefix_name=web-sdl
source "$script_dir/sdl-prefix.sh"
jobs="${GALLERY_WEB_SDL_JOBS:-$(nproc)}"

# emcc runs its JavaScript passes with node, which finds their parser among
# the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcc >/dev/null || { say "emcc not found (install emscripten)"; exit 1; }

read_sdl_sources
emcc_version=$(emcc --version | head -n 1 | sed -n 's/.* \([0-9][0-9.]*\) .*/\1/p')
name_sdl_prefix "emcc-${emcc_version}" "$(sha256sum <"$0" | cut -c1-12)"
claim_sdl_prefix
say "building $(basename "$sdl_src") and $(basename "$mixer_src") for the web into $prefix"
mkdir -p "$work/sdl" "$work/mixer" "$prefix/lib" "$prefix/include/SDL2"

# Compiles the C files named on standard input into objects under $1, with
# the further compiler arguments given; fails with the first error's log.
compile_all() {
  local objects=$1
  shift
  xargs -P "$jobs" -I{} sh -c '
    src=$1; objects=$2; shift 2
    obj="$objects/$(printf %s "$src" | tr / _).o"
    emcc -O2 "$@" -c "$src" -o "$obj" 2>"$obj.log" || { cat "$obj.log" >&2; exit 255; }
  ' sh {} "$objects" "$@"
}

# SDL2: the parts a page uses (the emscripten video, audio, joystick,
# power, locale and file-system drivers, the GLES2 and software renderers),
# the rest as the dummy drivers.
cd "$sdl_src"
sdl_dirs=(src src/atomic src/audio src/audio/disk src/audio/dummy src/audio/emscripten
  src/cpuinfo src/dynapi src/events src/file src/filesystem/emscripten src/haptic
  src/haptic/dummy src/joystick src/joystick/emscripten src/joystick/virtual
  src/loadso/dlopen src/locale src/locale/emscripten src/misc src/misc/emscripten src/power
  src/power/emscripten src/render src/render/opengles2 src/render/software src/sensor
  src/sensor/dummy src/stdlib src/thread src/thread/generic src/timer src/timer/unix
  src/video src/video/emscripten src/video/yuv2rgb src/libm)
for dir in "${sdl_dirs[@]}"; do
  ls "$dir"/*.c
done | compile_all "$work/sdl" -Iinclude
emar rcs "$prefix/lib/libSDL2.a" "$work"/sdl/*.o
cp include/*.h "$prefix/include/SDL2/"

# SDL2_mixer: samples (WAV, and the AIFF and VOC loaders it always has, with
# the tag reader the WAV reader uses) and
# MIDI music through Timidity, which reads its patches from the page's files.
cd "$mixer_src"
{
  printf '%s\n' src/mixer.c src/music.c src/utils.c src/effect_position.c \
    src/effect_stereoreverse.c src/effects_internal.c src/codecs/music_wav.c \
    src/codecs/music_timidity.c src/codecs/load_aiff.c src/codecs/load_voc.c \
    src/codecs/mp3utils.c
  ls src/codecs/timidity/*.c
} | compile_all "$work/mixer" -I"$prefix/include/SDL2" -Iinclude -Isrc -Isrc/codecs \
  -DMUSIC_WAV -DMUSIC_MID_TIMIDITY
emar rcs "$prefix/lib/libSDL2_mixer.a" "$work"/mixer/*.o
cp include/SDL_mixer.h "$prefix/include/SDL2/"

# How CMake finds them: a package file for each, and pkg-config files for
# both, as the system's development packages have them.
sdl_version=$(sed -n 's/^#define SDL_MAJOR_VERSION *//p; s/^#define SDL_MINOR_VERSION *//p; s/^#define SDL_PATCHLEVEL *//p' \
  "$prefix/include/SDL2/SDL_version.h" | paste -sd.)
mkdir -p "$prefix/lib/cmake/SDL2" "$prefix/lib/pkgconfig"
cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<CMAKE
# SDL2 $sdl_version built for the web by tools/web-sdl.sh.
set(SDL2_VERSION $sdl_version)
get_filename_component(_sdl2_prefix "\${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION "\${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "\${_sdl2_prefix}/include/SDL2")
endif()
CMAKE
mixer_version=$(basename "$mixer_src" | sed 's/^libsdl2-mixer-//; s/+.*//')
mkdir -p "$prefix/lib/cmake/SDL2_mixer"
cat >"$prefix/lib/cmake/SDL2_mixer/SDL2_mixerConfig.cmake" <<CMAKE
# SDL2_mixer $mixer_version built for the web by tools/web-sdl.sh (WAV, MIDI
# through Timidity). A package file of its own, as for SDL2: the emscripten
# toolchain of Debian 13 points pkg-config at its own folders again once the
# project's languages are enabled, so pkg-config would not find it there.
set(SDL2_mixer_VERSION $mixer_version)
get_filename_component(_sdl2_mixer_prefix "\${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION "\${_sdl2_mixer_prefix}/lib/libSDL2_mixer.a"
    INTERFACE_INCLUDE_DIRECTORIES "\${_sdl2_mixer_prefix}/include/SDL2"
    INTERFACE_LINK_LIBRARIES SDL2::SDL2)
endif()
CMAKE
cat >"$prefix/lib/pkgconfig/sdl2.pc" <<PC
prefix=\${pcfiledir}/../..
Name: sdl2
Description: SDL2 for the web
Version: $sdl_version
Libs: -L\${prefix}/lib -lSDL2
Cflags: -I\${prefix}/include/SDL2
PC
cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=\${pcfiledir}/../..
Name: SDL2_mixer
Description: SDL2_mixer for the web (WAV, MIDI through Timidity)
Version: $mixer_version
Requires: sdl2
Libs: -L\${prefix}/lib -lSDL2_mixer
Cflags: -I\${prefix}/include/SDL2
PC

finish_sdl_prefix
