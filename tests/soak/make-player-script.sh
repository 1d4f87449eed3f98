#!/usr/bin/env bash
# Writes the input script of a scripted player for the engine's
# VELMORINE_INPUT_SCRIPT: FRAMES frames of play in rounds of two minutes.
# Each round plays for 70 seconds (aiming at changing places, firing, reloading
# and scrolling the view both ways), then stands idle for 50 seconds so that
# the enemies' attacks can wear the player down. Y is pressed every five
# seconds all along, which starts a new game whenever the last one is lost
# and does nothing while a game is on. The last frame presses Esc.
#
# usage: make-player-script.sh FRAMES OUTPUT
set -euo pipefail
if [ $# -ne 2 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 2 ]; then
  echo "usage: $0 FRAMES OUTPUT (FRAMES at least 2)" >&2
  exit 2
fi

awk -v frames="$1" 'BEGIN {
  round = 7200; active = 4200
  seed = 12345
  x = 320; y = 240
  for (f = 1; f < frames; f++) {
    t = (f - 1) % round
    if (t < active) {
      # aim somewhere new every quarter of a second, fire, let go
      if (t % 15 == 0) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        x = 16 + int(seed / 65536) % 608
        seed = (seed * 1103515245 + 12345) % 2147483648
        y = 16 + int(seed / 65536) % 448
        print f, "mouse", x, y
      }
      if (t % 15 == 3) print f, "left 1"
      if (t % 15 == 5) print f, "left 0"
      # reload every second and a half
      if (t % 90 == 8) print f, "right 1"
      if (t % 90 == 10) print f, "right 0"
      # scroll left for two seconds, rest, scroll right, rest
      if (t % 480 == 0) print f, "down Left"
      if (t % 480 == 120) print f, "up Left"
      if (t % 480 == 240) print f, "down Right"
      if (t % 480 == 360) print f, "up Right"
    } else {
      if (t == active) { print f, "up Left"; print f, "up Right"; print f, "left 0" }
    }
    if (t % 300 == 150) print f, "down Y"
    if (t % 300 == 152) print f, "up Y"
  }
  print frames, "down Esc"
}' > "$2"
