#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer as static libraries for 64-bit Windows with the
# mingw-w64 cross compilers, from Debian's own source packages
# (tools/sdl-sources.sh), and prints the prefix they are installed in.
# SDL2_mixer carries WAV and MIDI only, the MIDI through its built-in
# Timidity with the instrument patches the game folder carries, as in the web
# page: the music never goes through the system's MIDI stack.
#
# The prefix is kept in the user's cache folder, named after the two source
# versions and this script's own content, so a changed script or a new
# source version builds afresh and everything else is reused. The link
# <cache>/windows-sdl/current points at the prefix last built; the windows
# preset finds SDL there.
#
#   tools/windows-sdl.sh           # build when needed, print the prefix
#   GALLERY_WINDOWS_SDL_JOBS=4 tools/windows-sdl.sh
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
prefix_name=windows-sdl
source "$script_dir/sdl-prefix.sh"
jobs="${GALLERY_WINDOWS_SDL_JOBS:-$(nproc)}"
host=x86_64-w64-mingw32
toolchain="$script_dir/../cmake/toolchains/mingw-w64-x86_64.cmake"

read_sdl_sources
name_sdl_prefix "$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)"
claim_sdl_prefix
say "building $(basename "$sdl_src") and $(basename "$mixer_src") for Windows into $prefix"

common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")

run_logged sdl-configure cmake -S "$sdl_src" -B "$work/sdl-build" "${common[@]}" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_STATIC_PIC=ON
run_logged sdl-build cmake --build "$work/sdl-build" -j "$jobs"
run_logged sdl-install cmake --install "$work/sdl-build"

run_logged mixer-configure cmake -S "$mixer_src" -B "$work/mixer-build" "${common[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MIDI=ON -DSDL2MIXER_MIDI_NATIVE=OFF \
  -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF -DSDL2MIXER_MIDI_TIMIDITY=ON \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF
run_logged mixer-build cmake --build "$work/mixer-build" -j "$jobs"
run_logged mixer-install cmake --install "$work/mixer-build"

finish_sdl_prefix
