#!/usr/bin/env bash
# Taps in a real window: the window probe runs on a virtual X display while
# the X server is handed a press and a release of the N key, of the left and
# of the right mouse button, each pair at once (so both reach the engine
# between two of its frames), one after the other. Each must be seen held in
# a frame, and for one frame only. Exit 77: skipped.
set -euo pipefail
source "$(dirname "$0")/window-helpers.sh"
own_process_namespace "$0" "$@"
probe=$1 library=$2 work=$3
skip_without Xvfb python3
if ! python3 -c 'import ctypes.util, sys; sys.exit(0 if ctypes.util.find_library("Xtst") else 1)'; then
  echo "SKIP: the X test extension library (libXtst) is not installed"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -euo pipefail
probe=$1 library=$2 work=$3
source "$WINDOW_HELPERS"
start_probe "$work/probe.out" "$work/probe.err" "$probe" "$library" "$work"
wait_for 60 grep -q '^mouse' "$work/probe.out" || echo "the probe showed no frame within 60 s" >&2
# Over the middle of the window (640x480, centred on 800x600).
x_input pointer 400 300
wait_for 60 grep -qx 'mouse 320,240' "$work/probe.out" ||
  echo "the probe did not see the pointer over the window within 60 s" >&2
for name in n left right; do
  x_input "$name"
  wait_for 60 grep -q "held.* $name\b" "$work/probe.out" || echo "no frame held $name within 60 s" >&2
done
kill -TERM "$pid"
wait "$pid" || true
INSIDE
chmod +x "$work/inside.sh"
with_x_server 800x600x24 "$work/inside.sh" "$probe" "$library" "$work"

status=0
for name in n left right; do
  frames=$(grep -c "^frame [0-9]* held.* $name\b" "$work/probe.out" || true)
  if [ "$frames" -ne 1 ]; then
    echo "FAIL: the tap of $name was seen held in $frames frames, not 1"
    status=1
  fi
done
echo "what the probe saw held: $(tr '\n' ';' <"$work/probe.out" | sed 's/mouse [0-9,]*;//g')"
cat "$work/probe.err"
exit "$status"
