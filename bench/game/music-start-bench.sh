#!/usr/bin/env bash
# What the music costs the player: the real game, headless with the fixed
# time step, played through five restarts (it stands idle until it loses,
# then answers Y), once with Music=1 and once with Music=0, RUNS times each.
# Prints side by side the time from start to the first frame and the peak
# memory (medians), and the longest frame of the run (the most of the runs),
# where each restart starts the music again.
#
# usage: music-start-bench.sh GAME_DIR [RUNS]   (RUNS: 7 unless given)
# Needs root (each run is in a process-id namespace of its own, as the game
# ends every copy of itself under its name) and /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/faults/sandbox.sh"
[ $# -ge 1 ] || { echo "usage: $0 GAME_DIR [RUNS]" >&2; exit 2; }
game_dir=$1 runs=${2:-7}
if ! sandbox_can_run || [ ! -x /usr/bin/time ]; then
  echo "needs root (a process-id namespace) and /usr/bin/time" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Five games: each lost by standing idle (about 15 s), the game-over sequence
# (3 s), then Y. Y is pressed every five seconds; it does nothing while a
# game is on.
frames=$((6 * 25 * 60))
awk -v frames="$frames" 'BEGIN {
  print 1, "mouse", 320, 240
  for (f = 150; f < frames; f += 300) { print f, "down Y"; print f + 2, "up Y" }
  print frames, "down Esc"
}' >"$work/player.txt"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
highest() { sort -n | tail -1; }

declare -A first peak longest
for music in 1 0; do
  copy=$work/game-$music
  sandbox_copy_game "$game_dir" "$copy"
  sed -i "s/^Music=.*/Music=$music/" "$copy/setup.ini"
  : >"$work/first-$music" && : >"$work/peak-$music" && : >"$work/longest-$music"
  for ((run = 1; run <= runs; run++)); do
    rm -f "$work/stats.txt" "$work/rusage.txt"
    sandbox_run "$copy" 300 "$work/out.txt" "$work/err.txt" \
      VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=dummy \
      "VELMORINE_INPUT_SCRIPT=$work/player.txt" "VELMORINE_STATS=$work/stats.txt" \
      -- /usr/bin/time -f %M -o "$work/rusage.txt" || {
      echo "run $run with Music=$music failed:" >&2
      cat "$work/err.txt" >&2
      exit 1
    }
    sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' "$work/stats.txt" >>"$work/first-$music"
    sed -n 's/.*longest_frame_ms=\([0-9.]*\).*/\1/p' "$work/stats.txt" >>"$work/longest-$music"
    tail -1 "$work/rusage.txt" >>"$work/peak-$music"
  done
  first[$music]=$(median <"$work/first-$music")
  peak[$music]=$(median <"$work/peak-$music")
  longest[$music]=$(highest <"$work/longest-$music")
done

awk -v runs="$runs" -v f1="${first[1]}" -v f0="${first[0]}" -v p1="${peak[1]}" -v p0="${peak[0]}" \
  -v l1="${longest[1]}" -v l0="${longest[0]}" 'BEGIN {
  printf "the game headless, five restarts, %d runs each        Music=1    Music=0\n", runs
  printf "%-52s %7.1f    %7.1f\n", "start to first frame, ms (median)", f1, f0
  printf "%-52s %7.1f    %7.1f\n", "peak memory, MiB (median)", p1 / 1024, p0 / 1024
  printf "%-52s %7.1f    %7.1f\n", "longest frame, restarts included, ms (most)", l1, l0
  printf "first frame with music / without: %.2fx; music adds %.1f MiB at the peak\n",
    f1 / f0, (p1 - p0) / 1024
}'
