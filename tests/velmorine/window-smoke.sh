#!/usr/bin/env bash
# Runs the window probe in a real window on a virtual X display, takes a
# screenshot of the whole screen while it runs and checks that the window
# shows the probe's picture: magenta with a green centre. Exit 77: skipped.
set -euo pipefail
probe=$1
library=$2
work=$3
for tool in xvfb-run xwd convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh test installs it)"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work"
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -euo pipefail
probe=$1 library=$2 work=$3
# In the sanitizer build the system's display libraries (D-Bus, GL drivers)
# keep small allocations to the end; the engine's own are checked headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
VELMORINE_QUIT_AFTER_FRAMES=180 VELMORINE_CAPTURE_FRAMES=150 VELMORINE_CAPTURE_DIR="$work" \
  SDL_AUDIODRIVER=dummy "$probe" "$library" "$work" 2>"$work/probe.err" &
pid=$!
sleep 1.5
xwd -root -silent | convert xwd:- "$work/screen.png"
wait "$pid"
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/inside.sh" "$probe" "$library" "$work"
# The 640x480 window is centred on the 800x600 screen.
centre=$(convert "$work/screen.png" -format '%[pixel:p{400,300}]' info:)
field=$(convert "$work/screen.png" -format '%[pixel:p{150,100}]' info:)
echo "screen centre: $centre, field: $field"
status=0
case "$centre" in *"0,255,0"* | lime) ;; *) echo "FAIL: the centre is not green"; status=1 ;; esac
case "$field" in *"255,0,255"* | magenta | fuchsia) ;; *) echo "FAIL: the field is not magenta"; status=1 ;; esac
if [ ! -f "$work/frame-150.png" ]; then
  echo "FAIL: no capture of frame 150 from the window"
  status=1
fi
cat "$work/probe.err"
exit "$status"
