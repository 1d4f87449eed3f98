#!/usr/bin/env bash
# What a frame in a window costs, on a virtual X display where Mesa draws in
# software (as on a machine without a graphics driver): the game is played
# headless for 15 scripted seconds of a fight with its draw list recorded
# (VELMORINE_RECORD_DRAWS), then velmorine_window_frame_bench replays that
# list at 60 frames a second through the engine's window backend and through
# a plain SDL program, and prints both side by side. Last, the game itself
# runs ten seconds in a window with sound off: the processor time of its
# whole process.
#
# usage: window-frame-bench.sh GAME_DIR BENCH [BENCH OPTIONS...]
#   BENCH: build/default/bench/velmorine_window_frame_bench
#   BENCH OPTIONS: as the program takes them (--frames, --rounds, --sizes)
# Needs root (the game runs in a process-id namespace of its own, as it ends
# every copy of itself under its name), Xvfb, python3 and /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/faults/sandbox.sh"
source "$here/../../tests/support/fight-script.sh"
[ $# -ge 2 ] || { echo "usage: $0 GAME_DIR BENCH [BENCH OPTIONS...]" >&2; exit 2; }
game_dir=$1 bench=$2
shift 2
if ! sandbox_can_run || ! command -v Xvfb >/dev/null || ! command -v python3 >/dev/null ||
  [ ! -x /usr/bin/time ]; then
  echo "needs root (a process-id namespace), Xvfb, python3 and /usr/bin/time" >&2
  exit 2
fi
own_process_namespace "$0" "$game_dir" "$bench" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frames=900
write_fight_script "$frames" 400 "$work/player.txt"

sandbox_copy_game "$game_dir" "$work/game"
sed -i 's/^sound=.*/sound=0/' "$work/game/setup.ini"
sandbox_run "$work/game" 300 "$work/out.txt" "$work/err.txt" \
  VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 "VELMORINE_INPUT_SCRIPT=$work/player.txt" \
  "VELMORINE_QUIT_AFTER_FRAMES=$frames" "VELMORINE_RECORD_DRAWS=$work/draws.rec" || {
  echo "the recording run failed:" >&2
  cat "$work/err.txt" >&2
  exit 1
}

# Inside a virtual X display of its own (on a display that no other server
# of the machine holds, tests/support/x_server.py): the replay, then the
# game itself.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -euo pipefail
work=$1 bench=$2
shift 2
source "$SANDBOX"
"$bench" "$work/draws.rec" "$@"
sandbox_run "$work/game" 300 "$work/out.txt" "$work/err.txt" "DISPLAY=$DISPLAY" "XAUTHORITY=${XAUTHORITY:-}" \
  VELMORINE_QUIT_AFTER_FRAMES=600 -- /usr/bin/time -f "%U %S %e" -o "$work/time.txt" || {
  echo "the game in a window failed:" >&2
  cat "$work/err.txt" >&2
  exit 1
}
if [ -s "$work/err.txt" ]; then
  echo "the game in a window said:" >&2
  cat "$work/err.txt" >&2
  exit 1
fi
INSIDE
chmod +x "$work/inside.sh"
SANDBOX="$here/../../tests/faults/sandbox.sh" python3 "$here/../../tests/support/x_server.py" \
  --screen 1600x1200x24 -- "$work/inside.sh" "$work" "$bench" "$@"
read -r user sys wall <"$work/time.txt"
awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN {
  printf "\nThe game itself in a 640x480 window, sound off, 600 frames (whole process):\n"
  printf "  %.2f CPU s in %.2f s, %.2f of a core\n", u + s, w, (u + s) / w
}'
