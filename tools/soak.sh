#!/usr/bin/env bash
# The long soak: the real game, headless with the fixed time step, played by
# a scripted player (firing, reloading, scrolling, losing and starting again)
# for HOURS of game time (default 8, that is 1,728,000 frames), as fast as the
# engine goes. Then the memory series: shorter runs with settings under which
# the enemies never attack and five of each kind are spawned every frame (the
# most that a timer is called in one frame), so that the tables only grow;
# they fly fast, so that few of them are on the screen to be drawn, and the
# music is off, since its synthesiser's memory comes and goes with it.
#
# usage: tools/soak.sh [HOURS] [PRESET]      (PRESET: default or asan)
# Prints one line per run; the work folders are under build/PRESET/soak-long.
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-8}
preset=${2:-default}
[[ $hours =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "usage: $0 [HOURS] [PRESET]" >&2; exit 2; }

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
game=build/$preset/game
work=build/$preset/soak-long
mkdir -p "$work"

frames=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 * 60 }')
echo "== soak: $hours h of game time, $frames frames"
tests/soak/run-soak.sh "$game" "$work/full" "$frames"

echo "== memory against table sizes (no attacks, ten new rows a frame)"
growth_setup=$work/growth-setup.ini
sed -e 's/^CacoTime=.*/CacoTime=1/' -e 's/^LostTime=.*/LostTime=1/' -e 's/^speed=.*/speed=100/' \
  -e 's/^CacoNewAtackSpeed=.*/CacoNewAtackSpeed=2147483647/' \
  -e 's/^SkullNewAtackSpeed=.*/SkullNewAtackSpeed=2147483647/' -e 's/^Music=.*/Music=0/' \
  "$game/setup.ini" >"$growth_setup"
for growth_frames in 2400 9600 38400; do
  # five new rows a frame in each of the two tables, less the few shot
  rows=$((growth_frames * 10))
  printf 'about %6d rows: ' "$rows"
  tests/soak/run-soak.sh "$game" "$work/growth-$growth_frames" "$growth_frames" "$growth_setup"
done
