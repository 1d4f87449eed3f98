#!/usr/bin/env bash
# No program of a window test outlives it. First the probe alone on an X
# server of this script's own: when the shell that started it is killed,
# and when the server is killed, the probe ends by itself. Then a whole
# window script (window-smoke.sh, which has seconds of work left when its
# first probe is up) killed with SIGKILL while its probe runs: nothing it
# started (its X server, the probe) is left. Exit 77: skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window-helpers.sh"
source "$here/../support/left-running.sh"
probe=$1
library=$2
work=$3
skip_without Xvfb python3
skip_without_namespaces
rm -rf "$work"
mkdir -p "$work"
mark=$(new_run_marker)
status=0
# The probe on an X server of this script (not marked: it is ended here).
python3 "$here/../support/x_server.py" --screen 800x600x24 --report "$work/display" &
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
read -r display server <"$work/display"
# Started by a shell that is then killed.
bash -c "source '$here/window-helpers.sh'; start_probe '$work/orphan.out' '$work/probe.err' \
  '$probe' '$library' '$work' '$mark' DISPLAY='$display'; trap - EXIT; wait" &
parent=$!
trap 'kill -KILL "$server" 2>/dev/null || true' EXIT
became_ready 60 "$parent" "the probe started by a shell" grep -q '^mouse' "$work/orphan.out" || status=1
kill -KILL "$parent" 2>/dev/null || true
left_over "$mark" 5 "the shell that started it was killed" || status=1
pid=
start_probe "$work/probe.out" "$work/probe.err" "$probe" "$library" "$work" "$mark" DISPLAY="$display"
trap 'kill -KILL "$server" "$pid" 2>/dev/null || true' EXIT
wait_for 60 grep -q '^mouse' "$work/probe.out" || {
  echo "FAIL: the probe showed no frame within 60 s"
  status=1
}
kill -KILL "$server"
left_over "$mark" 5 "its X server was killed" || status=1

# A window script killed while its probe runs.
env "$mark" "$here/window-smoke.sh" "$probe" "$library" "$work/smoke" >"$work/smoke.log" 2>&1 &
script=$!
became_ready 60 "$script" "the window script's probe" grep -q '^mouse' "$work/smoke/window.png.out" || {
  cat "$work/smoke.log"
  status=1
}
kill -KILL "$script" 2>/dev/null || true
left_over "$mark" 2 "its script was killed" || status=1
exit "$status"
