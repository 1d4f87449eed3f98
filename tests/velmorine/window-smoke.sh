#!/usr/bin/env bash
# Runs the window probe in a real window on a virtual X display, takes a
# screenshot of the whole screen while it runs and checks that the window
# shows the probe's picture: magenta with a green centre. Then runs it in a
# wider window and checks the scaling, the letterbox bars and the mouse
# position the game is given for pointer positions on the screen. Exit 77:
# skipped.
set -euo pipefail
source "$(dirname "$0")/window-helpers.sh"
own_process_namespace "$0" "$@"
probe=$1 library=$2 work=$3
skip_without Xvfb python3 xwd convert
rm -rf "$work"
mkdir -p "$work"
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# <probe> <library> <work dir> <screenshot> [<x> <y> <line> ...: pointer moves,
# each with the "mouse ..." line the probe prints for it]
set -euo pipefail
probe=$1 library=$2 work=$3 shot=$4
shift 4
source "$WINDOW_HELPERS"
rm -f "$work/frame-150.png"
start_probe "$shot.out" "$work/probe.err" "$probe" "$library" "$work" \
  VELMORINE_CAPTURE_FRAMES=150 VELMORINE_CAPTURE_DIR="$work"
# Frame 150 captured: the window has been up and drawn for a while.
wait_for 60 test -f "$work/frame-150.png" || echo "no frame 150 from the probe within 60 s" >&2
while [ $# -ge 3 ]; do
  x_input pointer "$1" "$2"
  wait_for 20 grep -qx "mouse $3" "$shot.out" || echo "no 'mouse $3' from the probe within 20 s" >&2
  shift 3
done
xwd -root -silent | convert xwd:- "$shot"
kill -TERM "$pid" 2>/dev/null || true
wait "$pid"
INSIDE
chmod +x "$work/inside.sh"

status=0
expect() {  # <screenshot> <x> <y> <what> <colour words...>
  local shot=$1 x=$2 y=$3 what=$4
  shift 4
  local got
  got=$(convert "$shot" -format "%[pixel:p{$x,$y}]" info:)
  for want in "$@"; do
    [ "$got" = "$want" ] && return 0
  done
  echo "FAIL: $what at $x,$y is $got"
  status=1
}
green=("srgb(0,255,0)" lime)
magenta=("srgb(255,0,255)" magenta fuchsia)
black=("srgb(0,0,0)" black)

# A 640x480 window, centred on an 800x600 screen.
with_x_server 800x600x24 "$work/inside.sh" "$probe" "$library" "$work" \
  "$work/window.png"
expect "$work/window.png" 400 300 "window centre" "${green[@]}"
expect "$work/window.png" 150 100 "window field" "${magenta[@]}"
expect "$work/window.png" 40 300 "desktop beside the window" "${black[@]}"
[ -f "$work/frame-150.png" ] || { echo "FAIL: no capture of frame 150 from the window"; status=1; }

# A 960x600 window at (32, 84) on a 1024x768 screen: the frame scaled by
# 1.25 to 800x600, between 80-pixel bars, so it spans x 112..911.
# The pointer goes to the screen's centre, then over the left bar, then
# below the window.
# Window x = screen x - 32, y = screen y - 84; frame = (window - bar) / 1.25.
moves=()
if command -v python3 >/dev/null; then
  moves=(512 384 320,240 62 384 0,240 700 740 470,479)
else
  echo "python3 is missing: the mouse positions are not checked"
fi
VELMORINE_WINDOW_SIZE=960x600 with_x_server 1024x768x24 "$work/inside.sh" \
  "$probe" "$library" "$work" "$work/wide.png" "${moves[@]}"
if [ ${#moves[@]} -gt 0 ]; then
  for ((i = 2; i < ${#moves[@]}; i += 3)); do
    want="mouse ${moves[$i]}"
    grep -qx "$want" "$work/wide.png.out" || { echo "FAIL: no '$want' from the probe"; status=1; }
  done
  echo "mouse positions seen: $(tr '\n' ' ' <"$work/wide.png.out")"
fi
expect "$work/wide.png" 512 384 "scaled centre" "${green[@]}"
expect "$work/wide.png" 120 90 "scaled field, top left" "${magenta[@]}"
expect "$work/wide.png" 904 678 "scaled field, bottom right" "${magenta[@]}"
expect "$work/wide.png" 100 384 "left bar" "${black[@]}"
expect "$work/wide.png" 924 384 "right bar" "${black[@]}"
# The green square spans frame x 280..359, so screen x 462..561.
expect "$work/wide.png" 466 384 "square's left edge" "${green[@]}"
expect "$work/wide.png" 457 384 "left of the square" "${magenta[@]}"
expect "$work/wide.png" 557 384 "square's right edge" "${green[@]}"
expect "$work/wide.png" 566 384 "right of the square" "${magenta[@]}"

cat "$work/probe.err"
exit "$status"
