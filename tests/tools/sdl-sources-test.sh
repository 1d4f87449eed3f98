#!/usr/bin/env bash
# tools/sdl-sources.sh and the SDL builds on top of it, with apt's source
# fetch stood in for by a slow stub, in an empty cache folder of their own:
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
# source takes a second to unpack two folders (or fails when told to), and
# counts its runs.
mkdir -p "$scratch/bin"
cat >"$scratch/bin/apt-cache" <<'STUB'
#!/bin/sh
[ "$1" = showsrc ] || exit 1
case "$2" in
  libsdl2) echo "Package: libsdl2"; echo "Version: 2.0.0+dfsg-1" ;;
  libsdl2-mixer) echo "Package: libsdl2-mixer"; echo "Version: 2.0.0+dfsg-1" ;;
esac
STUB
cat >"$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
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

# fresh_cache <name>: an empty cache folder and fetch counter for one case.
fresh_cache() {
  export XDG_CACHE_HOME="$scratch/$1/cache"
  export STUB_FETCH_COUNT="$scratch/$1/fetches"
  mkdir -p "$XDG_CACHE_HOME"
  : >"$STUB_FETCH_COUNT"
}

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
