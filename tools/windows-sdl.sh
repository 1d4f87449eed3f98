#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer as static libraries for 64-bit Windows with the
# mingw-w64 cross compilers, from Debian's own source packages
# (tools/sdl-sources.sh), and prints the prefix they are installed in.
# SDL2_mixer carries WAV and MIDI only, the MIDI through the system's own
# synthesiser (winmm).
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
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/sky-gallery/windows-sdl"
jobs="${GALLERY_WINDOWS_SDL_JOBS:-$(nproc)}"
host=x86_64-w64-mingw32
toolchain="$script_dir/../cmake/toolchains/mingw-w64-x86_64.cmake"

say() { echo "windows-sdl: $*" >&2; }

mapfile -t sources < <("$script_dir/sdl-sources.sh")
sdl_src=${sources[0]:-}
mixer_src=${sources[1]:-}
[ -d "$sdl_src" ] && [ -d "$mixer_src" ] || { say "the SDL sources could not be fetched"; exit 1; }
script_hash=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
# The sources' folder names both versions, Debian's revisions included.
key="$(basename "$(dirname "$sdl_src")")-${script_hash}"
key=${key//[^A-Za-z0-9.+-]/_}
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  ln -sfn "$key" "$cache_root/current"
  echo "$prefix"
  exit 0
fi

say "building $(basename "$sdl_src") and $(basename "$mixer_src") for Windows into $prefix"
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"

common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")

cmake -S "$sdl_src" -B "$work/sdl-build" "${common[@]}" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_STATIC_PIC=ON >"$work/sdl-configure.log" 2>&1 ||
  { tail -n 40 "$work/sdl-configure.log" >&2; exit 1; }
cmake --build "$work/sdl-build" -j "$jobs" >"$work/sdl-build.log" 2>&1 ||
  { tail -n 40 "$work/sdl-build.log" >&2; exit 1; }
cmake --install "$work/sdl-build" >/dev/null

cmake -S "$mixer_src" -B "$work/mixer-build" "${common[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MIDI=ON -DSDL2MIXER_MIDI_NATIVE=ON \
  -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF -DSDL2MIXER_MIDI_TIMIDITY=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF >"$work/mixer-configure.log" 2>&1 ||
  { tail -n 40 "$work/mixer-configure.log" >&2; exit 1; }
cmake --build "$work/mixer-build" -j "$jobs" >"$work/mixer-build.log" 2>&1 ||
  { tail -n 40 "$work/mixer-build.log" >&2; exit 1; }
cmake --install "$work/mixer-build" >/dev/null

touch "$prefix/.complete"
rm -rf "$work"
ln -sfn "$key" "$cache_root/current"
# Prefixes of earlier versions or of an earlier form of this script.
find "$cache_root" -mindepth 1 -maxdepth 1 ! -name "$key" ! -name current \
  \( -name 'sdl2-*' -o -name 'work-*' \) -exec rm -rf {} +
say "done"
echo "$prefix"
