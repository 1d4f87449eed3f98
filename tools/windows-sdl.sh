#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer as static libraries for 64-bit Windows with the
# mingw-w64 cross compilers, from Debian's own source packages, and prints
# the prefix they are installed in. SDL2_mixer carries WAV and MIDI only, the
# MIDI through the system's own synthesiser (winmm).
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

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

# Prints a deb-src entry for every enabled deb entry of apt's sources:
# "deb822" for the .sources files, "one-line" for the .list files.
derive_source_entries() {
  python3 - "$1" <<'EOF'
import glob, os, sys
own = 'sky-gallery-sources'
if sys.argv[1] == 'deb822':
    out = []
    for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
        if os.path.basename(path).startswith(own):
            continue
        for stanza in open(path, encoding='utf-8').read().split('\n\n'):
            fields, order = {}, []
            for line in stanza.splitlines():
                if not line.strip() or line.lstrip().startswith('#') or line[0] in ' \t':
                    continue
                key, _, value = line.partition(':')
                fields[key.strip()] = value.strip()
                order.append(key.strip())
            if 'deb' not in fields.get('Types', '').split():
                continue
            if fields.get('Enabled', 'yes').lower() == 'no':
                continue
            fields['Types'] = 'deb-src'
            out.append('\n'.join(f'{k}: {fields[k]}' for k in order))
    print('\n\n'.join(out))
else:
    for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
        if os.path.exists(path) and not os.path.basename(path).startswith(own):
            for line in open(path, encoding='utf-8'):
                if line.startswith('deb '):
                    print('deb-src ' + line[4:].rstrip('\n'))
EOF
}

# Source packages need deb-src entries. They are derived from the deb entries
# this machine's apt already uses, so the same archive serves the sources.
ensure_source_entries() {
  if [ -n "$(apt-cache showsrc libsdl2 2>/dev/null | head -n 1)" ]; then
    return
  fi
  local derived=/etc/apt/sources.list.d/sky-gallery-sources.sources
  say "adding deb-src entries beside the deb entries of apt's sources ($derived)"
  derive_source_entries deb822 | $sudo tee "$derived" >/dev/null
  local lines
  lines=$(derive_source_entries one-line)
  if [ -n "$lines" ]; then
    printf '%s\n' "$lines" | $sudo tee "${derived%.sources}.list" >/dev/null
  fi
  # A full update: one limited to a single sources file drops the other lists.
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

version_of() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

script_hash=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
# The versions come from the source index; without it, from the installed
# Linux development packages, which are built from the same sources.
if [ -n "$(apt-cache showsrc libsdl2 2>/dev/null | head -n 1)" ]; then
  sdl_version=$(version_of libsdl2)
  mixer_version=$(version_of libsdl2-mixer)
else
  sdl_version=$(dpkg-query -W -f='${source:Version}' libsdl2-dev 2>/dev/null || true)
  mixer_version=$(dpkg-query -W -f='${source:Version}' libsdl2-mixer-dev 2>/dev/null || true)
fi
if [ -z "$sdl_version" ] || [ -z "$mixer_version" ]; then
  ensure_source_entries
  sdl_version=$(version_of libsdl2)
  mixer_version=$(version_of libsdl2-mixer)
fi
key="sdl2-${sdl_version}-mixer-${mixer_version}-${script_hash}"
key=${key//[^A-Za-z0-9.+-]/_}
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  ln -sfn "$key" "$cache_root/current"
  echo "$prefix"
  exit 0
fi

say "building SDL2 $sdl_version and SDL2_mixer $mixer_version for Windows into $prefix"
ensure_source_entries
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
# apt-get source needs no root; it unpacks into the current folder.
apt-get source -qq "libsdl2=$sdl_version" "libsdl2-mixer=$mixer_version" >"$work/fetch.log" 2>&1 ||
  { cat "$work/fetch.log" >&2; exit 1; }
sdl_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-2*' | head -n 1)
mixer_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-mixer-*' | head -n 1)
[ -d "$sdl_src" ] && [ -d "$mixer_src" ] || { say "unpacked sources not found in $work"; exit 1; }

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
