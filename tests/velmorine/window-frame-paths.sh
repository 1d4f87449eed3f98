#!/usr/bin/env bash
# The window's two ways of drawing a frame draw the same picture: the game
# plays six scripted seconds of a fight headless with its draw list
# recorded (VELMORINE_RECORD_DRAWS), then velmorine_window_frame_paths
# replays its own draw list and the game's in a 640x480 window, drawn
# straight into it, and in a 1280x960 one, drawn into the frame texture
# that is scaled into it, on a virtual X display, and compares every frame
# read back from both. Exit 77: skipped.
# usage: window-frame-paths.sh CHECK GAME_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window-helpers.sh"
source "$here/../faults/sandbox.sh"
source "$here/../support/fight-script.sh"
own_process_namespace "$0" "$@"
check=$1 game_dir=$2 work=$3
skip_without Xvfb python3
if ! sandbox_can_run; then
  echo "SKIP: the game needs a process-id namespace of its own (root)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
frames=360
write_fight_script "$frames" 200 "$work/player.txt"
sandbox_copy_game "$game_dir" "$work/game"
sandbox_run "$work/game" 120 "$work/game.out" "$work/game.err" \
  VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=dummy \
  "VELMORINE_INPUT_SCRIPT=$work/player.txt" "VELMORINE_QUIT_AFTER_FRAMES=$frames" \
  "VELMORINE_RECORD_DRAWS=$work/game.draws" || {
  echo "FAIL: the recording run of the game failed:"
  cat "$work/game.err"
  exit 1
}
rm -rf "$work/game"
# The display libraries keep small allocations to the end (see start_probe).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  with_x_server 1600x1200x24 "$check" "$work" "$work/game.draws"
