# Sourced by the window scripts, outside their X server and inside it.
# Every step inside waits for the probe to show that it got so far, not for
# a time: a loaded machine may take seconds to start it or to pass on an
# event.
here_window=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The scripts run inside the X server source this file again from there.
export WINDOW_HELPERS="$here_window/window-helpers.sh"
source "$here_window/../support/own-process-namespace.sh"

# with_x_server WxHxD COMMAND [ARG ...]: runs COMMAND with DISPLAY set to a
# virtual X server of its own (ended afterwards) on a display that no other
# server of the machine holds, whatever namespace it runs in.
with_x_server() {
  local screen=$1
  shift
  python3 "$here_window/../support/x_server.py" --screen "$screen" -- "$@"
}

# skip_without TOOL...: ends the script as skipped (77) when a tool is missing.
skip_without() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (tools/install-deps.sh test installs it)"
      exit 77
    fi
  done
}

# start_probe OUT ERR PROBE LIBRARY WORK [NAME=VALUE ...]: runs the probe in
# the background with its standard output in OUT, its errors added to ERR,
# and the variables given; its process id is in $pid. It runs until it is
# told to stop (SIGTERM closes its window); the frame limit only ends a run
# that is never stopped. A step that fails ends the script, and the probe
# with it.
start_probe() {
  local out=$1 err=$2 probe=$3 library=$4 work=$5
  shift 5
  # In the sanitizer build the system's display libraries (D-Bus, GL
  # drivers) keep small allocations to the end; the engine's own are checked
  # headless.
  env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    VELMORINE_QUIT_AFTER_FRAMES=36000 SDL_AUDIODRIVER=dummy "$@" \
    "$probe" "$library" "$work" >"$out" 2>>"$err" &
  pid=$!
  trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
}

# wait_for SECONDS COMMAND...: true as soon as the command is; false after
# SECONDS or when the probe has ended.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] && kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
}

# x_input WHAT...: hands the X server a pointer move or a tap (x-input.py).
x_input() {
  python3 "$here_window/x-input.py" "$@"
}
