#!/usr/bin/env bash
# Taps in a real window: the window probe runs on a virtual X display while
# the X server is handed a press and a release of the N key, of the left and
# of the right mouse button, each pair at once (so both reach the engine
# between two of its frames), one after the other. Each must be seen held in
# a frame, and for one frame only. Exit 77: skipped.
set -euo pipefail
probe=$1
library=$2
work=$3
for tool in xvfb-run python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh test installs it)"
    exit 77
  fi
done
if ! python3 -c 'import ctypes.util, sys; sys.exit(0 if ctypes.util.find_library("Xtst") else 1)'; then
  echo "SKIP: the X test extension library (libXtst) is not installed"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# Every step waits for the probe to show that it got so far, not for a time:
# a loaded machine may take seconds to start it or to pass on an event.
set -euo pipefail
probe=$1 library=$2 work=$3
wait_for() {  # SECONDS COMMAND...: true as soon as the command is
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] && kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The probe runs until it is told to stop; the frame limit only ends a run
# that is never stopped.
VELMORINE_QUIT_AFTER_FRAMES=36000 SDL_AUDIODRIVER=dummy "$probe" "$library" "$work" \
  >"$work/probe.out" 2>>"$work/probe.err" &
pid=$!
# A step that fails ends the script, and the probe with it.
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
wait_for 60 grep -q '^mouse' "$work/probe.out" || echo "the probe showed no frame within 60 s" >&2
cat >"$work/x.py" <<'X'
import ctypes, ctypes.util, sys
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
what = sys.argv[1]
if what == "pointer":
    # Over the middle of the window (640x480, centred on 800x600).
    x11.XWarpPointer(display, 0, x11.XDefaultRootWindow(display), 0, 0, 0, 0, 400, 300)
else:
    # A press and its release at once: both reach the engine in one frame.
    for down in (1, 0):
        if what == "n":
            xtst.XTestFakeKeyEvent(display, x11.XKeysymToKeycode(display, 0x6E), down, 0)
        else:
            xtst.XTestFakeButtonEvent(display, 1 if what == "left" else 3, down, 0)
x11.XFlush(display)
X
python3 "$work/x.py" pointer
wait_for 60 grep -qx 'mouse 320,240' "$work/probe.out" ||
  echo "the probe did not see the pointer over the window within 60 s" >&2
for name in n left right; do
  python3 "$work/x.py" "$name"
  wait_for 60 grep -q "held.* $name\b" "$work/probe.out" || echo "no frame held $name within 60 s" >&2
done
kill -TERM "$pid"
wait "$pid" || true
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/inside.sh" "$probe" "$library" "$work"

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
