#!/usr/bin/env bash
# The real game under valgrind's memcheck: headless with the fixed time step,
# FRAMES frames of the scripted player (firing, reloading, scrolling), from a
# fresh copy of the game folder. Passes when memcheck reports no error: no
# invalid read or write, no use of uninitialised values, no bad free, and no
# block that is definitely lost. What the game, the engine and the libraries
# below them hold until the process ends is expected and allowed.
#
# usage: run-memcheck.sh GAME_DIR WORK_DIR [FRAMES]      (default 300)
# Exit code 77 means skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../faults/sandbox.sh"
own_process_namespace "$0" "$@"

[ $# -ge 2 ] || { echo "usage: $0 GAME_DIR WORK_DIR [FRAMES]" >&2; exit 2; }
game_dir=$1 work=$2 frames=${3:-300}

if ! sandbox_can_run; then
  echo "SKIPPED: cannot make a process-id namespace here (needs root)"
  exit 77
fi
valgrind=$(command -v valgrind || true)
if [ -z "$valgrind" ]; then
  echo "SKIPPED: valgrind is not installed"
  exit 77
fi

mkdir -p "$work"
copy=$work/game
sandbox_copy_game "$game_dir" "$copy"
"$here/make-player-script.sh" "$frames" "$work/player.txt"
rm -f "$work/stats.txt"

# The game ends itself with _exit while the music's sound font may still be
# loading on a thread of its own. Under valgrind, _exit first ends the other
# threads and then frees the C library's own memory, which flushes every
# open stream: a thread ended inside a stream call leaves the streams' lock
# held, and that flush waits for ever. The C library's memory is not the
# game's, so it is left to the end of the process.
status=0
sandbox_run "$copy" 600 "$work/stdout.txt" "$work/memcheck.txt" \
  VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=dummy \
  "VELMORINE_INPUT_SCRIPT=$work/player.txt" "VELMORINE_QUIT_AFTER_FRAMES=$((frames + 60))" \
  "VELMORINE_STATS=$work/stats.txt" -- "$valgrind" --tool=memcheck --error-exitcode=99 \
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions="$here/memcheck.supp" \
  --track-origins=yes --num-callers=30 --run-libc-freeres=no || status=$?

grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable' \
  "$work/memcheck.txt" | sed 's/^==[0-9]*== *//' || true
played=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' "$work/stats.txt" 2>/dev/null || true)
echo "memcheck of $frames frames: exit code $status, frames ${played:-none}"
if [ "$status" -ne 0 ] || [ "${played:-0}" != "$frames" ]; then
  echo "FAILED: the full report is in $work/memcheck.txt; its first errors:"
  grep -E '^==[0-9]+== (Invalid|Conditional|Use of|Mismatched|Syscall|Source|Argument|[0-9,]+ bytes in)' \
    -A12 "$work/memcheck.txt" | head -80 || true
  exit 1
fi
