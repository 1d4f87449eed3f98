#!/usr/bin/env bash
# Fetches the Debian source packages of SDL2 and SDL2_mixer (the versions
# the archives of the machine's apt offer) into the user's cache folder, once
# per pair of versions, and prints two lines: the unpacked SDL2 and
# SDL2_mixer folders. The builds for other targets (tools/web-sdl.sh,
# tools/windows-sdl.sh) compile from there.
#
# The machine's apt set-up is never changed, and nothing needs root. Source
# packages need deb-src entries: they are derived from the deb entries the
# machine's apt uses, so that the same archives serve the sources, and kept
# with their own package lists and cache in the project's cache folder. apt
# is pointed at those (and told to run none of the machine's hooks after an
# update) for the index and the fetch alike. That index is brought up to date
# when the entries change and after each update of the machine's own lists.
#
# One run at a time works on the cache folders: a second run started
# meanwhile waits for the first one's lock and then reuses what it fetched.
set -euo pipefail

project_cache="${XDG_CACHE_HOME:-$HOME/.cache}/sky-gallery"
cache_root="$project_cache/sdl-sources"
apt_root="$project_cache/apt"

say() { echo "sdl-sources: $*" >&2; }

# Where the machine's apt reads its entries and keeps its lists.
eval "$(apt-config shell system_list Dir::Etc::SourceList/f system_parts Dir::Etc::SourceParts/d \
  system_lists Dir::State::Lists/d)"

# Prints a deb-src entry for every enabled deb entry of the machine's apt:
# "deb822" for the .sources files, "one-line" for the sources list and the
# .list files.
derive_source_entries() {
  python3 - "$1" "$system_list" "$system_parts" <<'PY'
import glob, os, sys
form, source_list, parts = sys.argv[1:]
if form == 'deb822':
    out = []
    for path in sorted(glob.glob(os.path.join(parts, '*.sources'))):
        for stanza in open(path, encoding='utf-8').read().split('\n\n'):
            # Continuation lines (a key written into Signed-By) stay with
            # their field; comments go.
            lines = [l for l in stanza.splitlines() if l.strip() and not l.lstrip().startswith('#')]
            fields = {l.partition(':')[0].strip().lower(): l.partition(':')[2].strip()
                      for l in lines if l[0] not in ' \t'}
            if 'deb' not in fields.get('types', '').split():
                continue
            if fields.get('enabled', 'yes').lower() == 'no':
                continue
            out.append('\n'.join('Types: deb-src' if l[0] not in ' \t' and
                                 l.partition(':')[0].strip().lower() == 'types' else l
                                 for l in lines))
    print('\n\n'.join(out))
else:
    for path in [source_list] + sorted(glob.glob(os.path.join(parts, '*.list'))):
        if os.path.exists(path):
            for line in open(path, encoding='utf-8'):
                if line.startswith('deb '):
                    print('deb-src ' + line[4:].rstrip('\n'))
PY
}

# apt's options for the project's own source index: its entries, lists and
# cache, and none of the machine's update hooks (they refresh the machine's
# own catalogues). As root, apt fetches as root: its download user may not
# enter the user's cache folder.
apt_own=(
  -c "$apt_root/apt.conf"
  -o "Dir::Etc::SourceList=$apt_root/sources.list"
  -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
  -o "Dir::State::Lists=$apt_root/lists"
  -o "Dir::Cache=$apt_root/cache"
)
if [ "$(id -u)" -eq 0 ]; then
  apt_own+=(-o APT::Sandbox::User=root)
fi

# Brings the own index up to date where it is not.
update_own_index() {
  mkdir -p "$apt_root/sources.list.d" "$apt_root/lists/partial" "$apt_root/cache/archives/partial"
  printf '%s\n' '#clear APT::Update::Pre-Invoke;' '#clear APT::Update::Post-Invoke;' \
    '#clear APT::Update::Post-Invoke-Success;' >"$apt_root/apt.conf"
  local deb822 one_line
  deb822=$(derive_source_entries deb822)
  one_line=$(derive_source_entries one-line)
  [ -n "$deb822$one_line" ] || { say "the machine's apt has no deb entries to fetch sources from"; exit 1; }
  local parts="$apt_root/sources.list.d/derived.sources"
  if [ -f "$apt_root/updated" ] && [ ! "$system_lists" -nt "$apt_root/updated" ] &&
    [ "$deb822" = "$(cat "$parts" 2>/dev/null)" ] &&
    [ "$one_line" = "$(cat "$apt_root/sources.list" 2>/dev/null)" ]; then
    return
  fi
  rm -f "$parts"
  [ -z "$deb822" ] || printf '%s\n' "$deb822" >"$parts"
  printf '%s\n' "$one_line" >"$apt_root/sources.list"
  rm -f "$apt_root/updated"
  say "bringing the index of source packages in $apt_root up to date"
  if apt-get "${apt_own[@]}" update -qq >"$apt_root/update.log" 2>&1; then
    touch "$apt_root/updated"
  else
    cat "$apt_root/update.log" >&2
    say "apt-get update of the source index failed (above); going on with the index there is"
  fi
}

version_of() {
  apt-cache "${apt_own[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

mkdir -p "$cache_root"
exec {cache_lock}>"$cache_root/.lock"
if ! flock -n "$cache_lock"; then
  say "waiting for another run fetching into $cache_root"
  flock "$cache_lock"
fi

update_own_index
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
  # apt-get source unpacks into the current folder.
  (cd "$folder" && apt-get "${apt_own[@]}" source -qq "libsdl2=$sdl_version" \
    "libsdl2-mixer=$mixer_version") >"$folder/fetch.log" 2>&1 || {
    cat "$folder/fetch.log" >&2
    # The index may name versions the archive no longer has: the next run
    # brings it up to date.
    rm -f "$apt_root/updated"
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
