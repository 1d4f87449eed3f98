#!/usr/bin/env bash
# A soak: the real game, headless with the fixed time step, played by the
# scripted player of make-player-script.sh for FRAMES frames (60 a second of
# game time), from a fresh copy of the game folder. Passes when the game ends
# by itself at the last frame with exit code 0, having run every frame, with
# no crash or sanitizer report. Prints the wall time, the frame rate, the
# peak memory (maximum resident set size, which the start-up sets) and the
# resident memory sampled after the first two seconds: its least, its most
# and its last value, which show how it grows as the run goes on.
#
# usage: run-soak.sh GAME_DIR WORK_DIR FRAMES [SETUP_INI]
#   SETUP_INI, when given, replaces the game's settings file.
# Exit code 77 means skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../faults/sandbox.sh"
own_process_namespace "$0" "$@"

[ $# -ge 3 ] || { echo "usage: $0 GAME_DIR WORK_DIR FRAMES [SETUP_INI]" >&2; exit 2; }
game_dir=$1 work=$2 frames=$3 setup=${4:-}

if ! sandbox_can_run; then
  echo "SKIPPED: cannot make a process-id namespace here (needs root)"
  exit 77
fi
if [ ! -x /usr/bin/time ]; then
  echo "SKIPPED: /usr/bin/time is not installed (Debian package time)"
  exit 77
fi

mkdir -p "$work"
copy=$work/game
sandbox_copy_game "$game_dir" "$copy"
if [ -n "$setup" ]; then cp "$setup" "$copy/setup.ini"; fi
"$here/make-player-script.sh" "$frames" "$work/player.txt"
rm -f "$work/stats.txt" "$work/rusage.txt" "$work/memory.txt"

# Only a hang detector: the game plays a thousand frames a second or so on
# an idle core, a few hundred under the sanitizers, and the soak must still
# pass on a loaded machine, so the limit asks for fifty frames a second.
seconds=$((frames / 50 + 120))
status=0
sandbox_run "$copy" "$seconds" "$work/stdout.txt" "$work/stderr.txt" \
  VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=dummy \
  "VELMORINE_INPUT_SCRIPT=$work/player.txt" "VELMORINE_QUIT_AFTER_FRAMES=$((frames + 60))" \
  "VELMORINE_STATS=$work/stats.txt" -- /usr/bin/time -v -o "$work/rusage.txt" \
  bash "$here/sample-memory.sh" "$work/memory.txt" || status=$?

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}
played=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' "$work/stats.txt" 2>/dev/null || true)
fps=$(sed -n 's/.*fps=\([0-9.]*\).*/\1/p' "$work/stats.txt" 2>/dev/null || true)
wall=$(sed -n "s/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p" "$work/rusage.txt" 2>/dev/null || true)
peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/rusage.txt" 2>/dev/null || true)
settled=$(awk '$1 >= 2 { if (n++ == 0 || $2 < lo) lo = $2; if ($2 > hi) hi = $2; last = $2 }
  END { if (n) printf "%d..%d KiB, at the end %d KiB", lo, hi, last; else printf "not sampled" }' \
  "$work/memory.txt" 2>/dev/null || echo "not sampled")
echo "soak of $frames frames ($((frames / 60)) s of game time): exit code $status," \
  "frames ${played:-none}, wall time ${wall:-unknown}, ${fps:-?} frames/s," \
  "peak memory ${peak:-?} KiB, resident after start-up $settled"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  fail "the game did not end within $seconds s"
elif [ "$status" -ne 0 ]; then
  fail "exit code $status, not 0"
fi
# Esc on the last frame ends the run there.
[ "${played:-0}" = "$frames" ] || fail "ran ${played:-no} frames, not $frames"
if ! sandbox_crash_marks "$work/stderr.txt" >"$work/crash-lines.txt"; then
  fail "a crash or sanitizer report on standard error:"
  head -40 "$work/crash-lines.txt"
fi
if [ "$failed" -ne 0 ]; then
  echo "--- standard error (last lines):"
  grep -v '^ALSA lib ' "$work/stderr.txt" | tail -20 || true
fi
exit $failed
