# The bookkeeping tools/windows-sdl.sh and tools/web-sdl.sh share, sourced by
# both: the sources they build from, the prefix in the user's cache folder
# named after what it was built from, the lock that lets one build of a
# prefix run at a time, the build logs and the clean-up of older prefixes.
#
# The sourcing script sets, before it calls these:
#   prefix_name  the word in its messages and its cache folder's name
#                (windows-sdl, web-sdl)

sdl_prefix_cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/sky-gallery/$prefix_name"

say() { echo "$prefix_name: $*" >&2; }

# Sets sdl_src and mixer_src to the unpacked sources (tools/sdl-sources.sh),
# or ends the script saying that they could not be fetched.
read_sdl_sources() {
  local listing
  if ! listing=$("$(dirname "${BASH_SOURCE[0]}")/sdl-sources.sh"); then
    say "the SDL sources could not be fetched (tools/sdl-sources.sh failed, see above)"
    exit 1
  fi
  sdl_src=$(sed -n 1p <<<"$listing")
  mixer_src=$(sed -n 2p <<<"$listing")
  if [ ! -d "$sdl_src" ] || [ ! -d "$mixer_src" ]; then
    say "tools/sdl-sources.sh named no SDL sources (it printed: ${listing:-nothing})"
    exit 1
  fi
}

# Sets prefix_key and prefix from the sources' folder (which names both
# versions, Debian's revisions included) and the further words given.
name_sdl_prefix() {
  local key
  key="$(basename "$(dirname "$sdl_src")")"
  local word
  for word in "$@"; do
    key+="-$word"
  done
  prefix_key=${key//[^A-Za-z0-9.+-]/_}
  prefix="$sdl_prefix_cache_root/$prefix_key"
}

# Holds the cache folder's lock until the script ends, so that a second run
# waits for the first and then reuses its prefix. When the prefix is already
# built, points the link "current" at it, prints it and ends the script.
claim_sdl_prefix() {
  mkdir -p "$sdl_prefix_cache_root"
  exec {sdl_prefix_lock}>"$sdl_prefix_cache_root/.lock"
  if ! flock -n "$sdl_prefix_lock"; then
    say "waiting for another build of $prefix_name"
    flock "$sdl_prefix_lock"
  fi
  if [ -f "$prefix/.complete" ]; then
    ln -sfn "$prefix_key" "$sdl_prefix_cache_root/current"
    echo "$prefix"
    exit 0
  fi
  work="$sdl_prefix_cache_root/work-$prefix_key"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
}

# run_logged <step> <command...>: runs the command with its output in
# $work/<step>.log; when it fails, shows the log's end and ends the script.
run_logged() {
  local step=$1
  shift
  "$@" >"$work/$step.log" 2>&1 || {
    tail -n 40 "$work/$step.log" >&2
    say "$step failed (its log is $work/$step.log)"
    exit 1
  }
}

# Marks the prefix whole, points "current" at it, removes the work folder
# and the prefixes of earlier versions or of an earlier form of the
# scripts, and prints the prefix.
finish_sdl_prefix() {
  touch "$prefix/.complete"
  rm -rf "$work"
  ln -sfn "$prefix_key" "$sdl_prefix_cache_root/current"
  find "$sdl_prefix_cache_root" -mindepth 1 -maxdepth 1 ! -name "$prefix_key" \
    \( -name 'sdl2-*' -o -name 'libsdl2-*' -o -name 'work-*' \) -exec rm -rf {} +
  say "done"
  echo "$prefix"
}
