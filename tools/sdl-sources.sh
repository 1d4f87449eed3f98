#!/usr/bin/env bash
# Fetches the Debian source packages of SDL2 and SDL2_mixer (the versions
# the machine's apt offers) into the user's cache folder, once per pair of
# versions, and prints two lines: the unpacked SDL2 and SDL2_mixer folders.
# The builds for other targets (tools/web-sdl.sh, tools/windows-sdl.sh)
# compile from there.
#
# Source packages need deb-src entries. Where apt has none, they are derived
# from the deb entries this machine's apt already uses, so the same archive
# serves the sources.
#
# One run at a time works on the cache folder: a second run started meanwhile
# waits for the first one's lock and then reuses what it fetched.
set -euo pipefail

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/sky-gallery/sdl-sources"

say() { echo "sdl-sources: $*" >&2; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

# Prints a deb-src entry for every enabled deb entry of apt's sources:
# "deb822" for the .sources files, "one-line" for the .list files.
derive_source_entries() {
  python3 - "$1" <<'PY'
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
PY
}

have_source_index() {
  [ -n "$(apt-cache showsrc libsdl2 2>/dev/null | head -n 1)" ]
}

ensure_source_entries() {
  if have_source_index; then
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

mkdir -p "$cache_root"
exec {cache_lock}>"$cache_root/.lock"
if ! flock -n "$cache_lock"; then
  say "waiting for another run fetching into $cache_root"
  flock "$cache_lock"
fi

ensure_source_entries
sdl_version=$(version_of libsdl2)
mixer_version=$(version_of libsdl2-mixer)
[ -n "$sdl_version" ] && [ -n "$mixer_version" ] || { say "no source package of SDL2 found"; exit 1; }
key="sdl2-${sdl_version}-mixer-${mixer_version}"
key=${key//[^A-Za-z0-9.+-]/_}
folder="$cache_root/$key"

if [ ! -f "$folder/.complete" ]; then
  say "fetching the sources of SDL2 $sdl_version and SDL2_mixer $mixer_version into $folder"
  rm -rf "$folder"
  mkdir -p "$folder"
  # apt-get source needs no root; it unpacks into the current folder.
  (cd "$folder" && apt-get source -qq "libsdl2=$sdl_version" "libsdl2-mixer=$mixer_version") \
    >"$folder/fetch.log" 2>&1 || {
    cat "$folder/fetch.log" >&2
    say "apt-get source libsdl2=$sdl_version libsdl2-mixer=$mixer_version failed (above)"
    exit 1
  }
  touch "$folder/.complete"
  # Sources of earlier versions.
  find "$cache_root" -mindepth 1 -maxdepth 1 ! -name "$key" ! -name .lock -exec rm -rf {} +
fi
sdl_src=$(find "$folder" -maxdepth 1 -type d -name 'libsdl2-2*' | head -n 1)
mixer_src=$(find "$folder" -maxdepth 1 -type d -name 'libsdl2-mixer-*' | head -n 1)
[ -d "$sdl_src" ] && [ -d "$mixer_src" ] || { say "unpacked sources not found in $folder"; exit 1; }
echo "$sdl_src"
echo "$mixer_src"
