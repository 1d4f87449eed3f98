#!/usr/bin/env bash
# tools/sdl-sources.sh and the SDL builds on top of it, with apt's index and
# source fetch stood in for by slow stubs, in an empty cache folder of their
# own and with a made-up apt set-up of the machine:
#  - the source index is the project's own: deb-src entries derived from the
#    machine's enabled deb entries, apt pointed at them and at lists and a
#    cache in the cache folder, with none of the machine's update hooks; it
#    is brought up to date when the machine's lists are, not on every run;
#  - two runs started together fetch once; both name the same sources;
#  - a fetch that fails says so, and the builds on top of it stop with a
#    message of their own instead of a shell error.
# usage: sdl-sources-test.sh <source-root>
set -uo pipefail

root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The stubs: apt-cache offers one version of each source package; apt-get
# update notes its options; apt-get source takes a second to unpack two
# folders (or fails when told to), and counts its runs. Each notes the
# options it was given before its command.
mkdir -p "$scratch/bin"
cat >"$scratch/bin/apt-options" <<'STUB'
# Sourced by the stubs: takes apt's -c and -o options off the arguments into
# $options.
options=
while [ "$1" = -c ] || [ "$1" = -o ]; do
  options="$options $1 $2"
  shift 2
done
STUB
cat >"$scratch/bin/apt-cache" <<'STUB'
#!/bin/sh
. "$(dirname "$0")/apt-options"
echo "apt-cache $1:$options" >>"$STUB_CALLS"
[ "$1" = showsrc ] || exit 1
case "$2" in
  libsdl2) echo "Package: libsdl2"; echo "Version: 2.0.0+dfsg-1" ;;
  libsdl2-mixer) echo "Package: libsdl2-mixer"; echo "Version: 2.0.0+dfsg-1" ;;
esac
STUB
cat >"$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
. "$(dirname "$0")/apt-options"
echo "apt-get $1:$options" >>"$STUB_CALLS"
[ "$1" = update ] && exit 0
[ "$1" = source ] || exit 1
echo run >>"$STUB_FETCH_COUNT"
if [ -n "${STUB_FETCH_FAILS:-}" ]; then
  echo "E: the archive could not be reached"
  exit 100
fi
mkdir libsdl2-2.0.0+dfsg
sleep 1
mkdir libsdl2-mixer-2.0.0+dfsg
STUB
chmod +x "$scratch/bin/apt-cache" "$scratch/bin/apt-get"
export PATH="$scratch/bin:$PATH"

# The machine's apt set-up, as apt-config tells it: a sources list, a folder
# of entries and the lists, all made up here.
machine="$scratch/machine"
mkdir -p "$machine/sources.list.d" "$machine/lists"
cat >"$machine/apt.conf" <<CONF
Dir::Etc::SourceList "$machine/sources.list";
Dir::Etc::SourceParts "$machine/sources.list.d";
Dir::State::Lists "$machine/lists";
CONF
export APT_CONFIG="$machine/apt.conf"
cat >"$machine/sources.list" <<'LIST'
# an archive of one-line entries
deb [arch=amd64] http://archive.example/one stable main
deb-src http://archive.example/one stable main
LIST
# An entry whose key is written into it: its deb-src entry is the same
# but for its type.
keyed_entry='URIs: http://archive.example/two
Suites: stable stable-updates
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 made up
 -----END PGP PUBLIC KEY BLOCK-----'
cat >"$machine/sources.list.d/archive.sources" <<SOURCES
Types: deb
$keyed_entry

# turned off
Types: deb
URIs: http://archive.example/off
Suites: stable
Components: main
Enabled: no

Types: deb-src
URIs: http://archive.example/sources-only
Suites: stable
Components: main
SOURCES
echo 'deb http://archive.example/three stable contrib' >"$machine/sources.list.d/three.list"
machine_before=$(find "$machine" -printf '%p %s %T@\n' | sort)
touch -r "$machine/lists" "$scratch/lists-time"

# fresh_cache <name>: an empty cache folder and fetch counter for one case.
fresh_cache() {
  export XDG_CACHE_HOME="$scratch/$1/cache"
  export STUB_FETCH_COUNT="$scratch/$1/fetches"
  export STUB_CALLS="$scratch/$1/calls"
  mkdir -p "$XDG_CACHE_HOME"
  : >"$STUB_FETCH_COUNT"
  : >"$STUB_CALLS"
}

# The project's own index.
fresh_cache own-index
own="$XDG_CACHE_HOME/sky-gallery/apt"
"$root/tools/sdl-sources.sh" >"$scratch/own.out" 2>"$scratch/own.err" ||
  fail "a run failed: $(cat "$scratch/own.err")"
expected_options=" -c $own/apt.conf -o Dir::Etc::SourceList=$own/sources.list \
-o Dir::Etc::SourceParts=$own/sources.list.d -o Dir::State::Lists=$own/lists -o Dir::Cache=$own/cache"
[ "$(id -u)" -ne 0 ] || expected_options+=" -o APT::Sandbox::User=root"
while read -r call; do
  [ "${call#*:}" = "$expected_options" ] || fail "apt called without the own index's options: $call"
done <"$STUB_CALLS"
[ "$(grep -c '^apt-get update:' "$STUB_CALLS")" -eq 1 ] || fail "the first run did not update the own index once"
grep -q '^apt-get source:' "$STUB_CALLS" || fail "the first run fetched nothing"
[ "$(cat "$own/sources.list.d/derived.sources")" = "Types: deb-src
$keyed_entry" ] ||
  fail "derived deb822 entries: $(cat "$own/sources.list.d/derived.sources")"
[ "$(cat "$own/sources.list")" = "deb-src [arch=amd64] http://archive.example/one stable main
deb-src http://archive.example/three stable contrib" ] ||
  fail "derived one-line entries: $(cat "$own/sources.list")"
for hook in Pre-Invoke Post-Invoke Post-Invoke-Success; do
  grep -qx "#clear APT::Update::$hook;" "$own/apt.conf" || fail "the machine's update hook $hook is kept"
done
# Once up to date, the index is used as it is, until the machine's lists
# change.
: >"$STUB_CALLS"
"$root/tools/sdl-sources.sh" >"$scratch/own-again.out" 2>"$scratch/own.err" ||
  fail "a second run failed: $(cat "$scratch/own.err")"
grep -q '^apt-get update:' "$STUB_CALLS" && fail "a second run updated the own index again"
cmp -s "$scratch/own.out" "$scratch/own-again.out" || fail "a second run named other sources"
touch -d '+1 minute' "$machine/lists"
"$root/tools/sdl-sources.sh" >/dev/null 2>"$scratch/own.err" || fail "a third run failed: $(cat "$scratch/own.err")"
grep -q '^apt-get update:' "$STUB_CALLS" || fail "the own index was not updated after the machine's lists"
touch -r "$scratch/lists-time" "$machine/lists"
[ "$(find "$machine" -printf '%p %s %T@\n' | sort)" = "$machine_before" ] ||
  fail "the machine's apt set-up changed"

# Two runs at once on an empty cache.
fresh_cache together
"$root/tools/sdl-sources.sh" >"$scratch/first.out" 2>"$scratch/first.err" &
first=$!
"$root/tools/sdl-sources.sh" >"$scratch/second.out" 2>"$scratch/second.err" &
second=$!
wait "$first" || fail "the first of two runs failed: $(cat "$scratch/first.err")"
wait "$second" || fail "the second of two runs failed: $(cat "$scratch/second.err")"
fetches=$(wc -l <"$STUB_FETCH_COUNT")
[ "$fetches" -eq 1 ] || fail "two runs at once fetched $fetches times, not once"
[ "$(wc -l <"$scratch/first.out")" -eq 2 ] || fail "the first run named no two folders"
cmp -s "$scratch/first.out" "$scratch/second.out" ||
  fail "the two runs named different sources: $(cat "$scratch/first.out" "$scratch/second.out")"
while read -r folder; do
  [ -d "$folder" ] || fail "a named source folder is missing: $folder"
done <"$scratch/first.out"

# A fetch that fails, seen from each script. The builds stop before they
# need a compiler, so the stub is all they reach.
fresh_cache failing
export STUB_FETCH_FAILS=1
for script in sdl-sources.sh windows-sdl.sh web-sdl.sh; do
  if [ "$script" = web-sdl.sh ] && ! command -v emcc >/dev/null; then
    continue
  fi
  if "$root/tools/$script" >"$scratch/out" 2>"$scratch/err"; then
    fail "$script succeeded with a failing fetch"
  fi
  grep -q "unbound variable" "$scratch/err" && fail "$script crashed: $(cat "$scratch/err")"
  grep -q "apt-get source libsdl2=2.0.0+dfsg-1 libsdl2-mixer=2.0.0+dfsg-1 failed" "$scratch/err" ||
    fail "$script did not say which fetch failed: $(cat "$scratch/err")"
  if [ "$script" != sdl-sources.sh ]; then
    grep -q "the SDL sources could not be fetched" "$scratch/err" ||
      fail "$script did not say that it has no sources: $(cat "$scratch/err")"
  fi
done

[ "$failures" -eq 0 ] && echo "sdl-sources: every case passed"
exit $((failures > 0))
