# Shared by the fault table and the soak: runs the game from a copy of its
# folder, in a process-id namespace of its own, under a time limit.
#
# The game ends by terminating every copy of the game named Launcher.exe (a
# process of that name with Velmorine.dll loaded). In a fresh process-id
# namespace the only such process is the one started here, so no other run
# on the machine can be ended by it. The scripts that source this file run
# in a namespace of their own too (own_process_namespace), so that a killed
# script leaves no game behind.
source "$(dirname "${BASH_SOURCE[0]}")/../support/own-process-namespace.sh"

# sandbox_can_run: true when this shell may make process-id namespaces.
sandbox_can_run() {
  unshare --pid --fork --mount-proc true 2>/dev/null
}

# sandbox_copy_game SOURCE DEST: DEST becomes a fresh copy of the game folder.
sandbox_copy_game() {
  local source=$1 dest=$2
  if [ ! -x "$source/Launcher.exe" ] || [ ! -f "$source/Velmorine.dll" ]; then
    echo "no game in $source (Launcher.exe and Velmorine.dll are built there)" >&2
    return 1
  fi
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  cp -a "$source" "$dest"
}

# sandbox_run DIR SECONDS STDOUT STDERR [NAME=VALUE ...] [-- PREFIX ...]
# Runs DIR/Launcher.exe with DIR as its working directory, with only the
# variables given (and the sanitizers' options of this shell) in its
# environment, and stops it after SECONDS. PREFIX words, when given, come
# before the program (such as a wrapper that measures it). Returns the
# program's exit code; 124 means it was stopped by the time limit.
sandbox_run() {
  local dir=$1 seconds=$2 out=$3 err=$4
  shift 4
  local env=(PATH=/usr/local/bin:/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8)
  local prefix=() var
  for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    if [ -n "${!var:-}" ]; then env+=("$var=${!var}"); fi
  done
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
      shift
      prefix=("$@")
      break
    fi
    env+=("$1")
    shift
  done
  local status=0
  (cd "$dir" && exec env -i "${env[@]}" unshare --pid --fork --kill-child --mount-proc \
    timeout -k 5 "$seconds" "${prefix[@]}" ./Launcher.exe) >"$out" 2>"$err" || status=$?
  return $status
}

# sandbox_crash_marks FILE: prints the lines of FILE that tell of a crash or
# of a sanitizer's report; true when there are none.
sandbox_crash_marks() {
  ! grep -E 'AddressSanitizer|LeakSanitizer|runtime error:|Segmentation fault|Aborted|core dumped|==[0-9]+==ERROR' "$1"
}
