#!/usr/bin/env bash
# No program of a window test outlives it. First the probe alone on an X
# server of this script's own: when the shell that started it is killed,
# and when the server is killed, the probe ends by itself. Then a whole window script (window-smoke.sh, which has seconds of
# work left when its first probe is up) killed with SIGKILL while its probe
# runs: nothing it started (xvfb-run, Xvfb, the probe) is left. The processes of a run are found by a marker of its own in their
# environment. Exit 77: skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window-helpers.sh"
probe=$1
library=$2
work=$3
skip_without Xvfb xvfb-run python3
if [ "$(id -u)" -ne 0 ] || ! unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
  echo "SKIP: cannot make a process-id namespace here (needs root)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
mark="GALLERY_WINDOW_RUN=$$-$RANDOM-$(date +%s%N)"

# marked: the ids of the processes that carry this run's marker.
marked() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if { tr "\0" "\n" <"$environ"; } 2>/dev/null | grep -qx "$mark"; then
      basename "$(dirname "$environ")"
    fi
  done
}
# left_over SECONDS WHAT: fails, naming and ending them, when marked
# processes are left SECONDS after WHAT.
status=0
left_over() {
  local end=$((SECONDS + $1)) left
  shift
  while left=$(marked) && [ -n "$left" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.2; done
  if [ -n "$left" ]; then
    echo "FAIL: left running after $1:"
    ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" || true
    kill -KILL $left 2>/dev/null || true
    status=1
  fi
}

# The probe on an X server of this script (not marked: it is ended here).
exec 8>"$work/display"
Xvfb -displayfd 8 -screen 0 800x600x24 -nolisten tcp 2>"$work/xvfb.err" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n1 "$work/display")
# Started by a shell that is then killed.
bash -c "source '$here/window-helpers.sh'; start_probe '$work/orphan.out' '$work/probe.err' \
  '$probe' '$library' '$work' '$mark' DISPLAY='$display'; trap - EXIT; wait" &
parent=$!
trap 'kill -KILL "$server" 2>/dev/null || true' EXIT
end=$((SECONDS + 60))
until grep -q '^mouse' "$work/orphan.out" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; do sleep 0.1; done
kill -KILL "$parent"
left_over 5 "the shell that started it was killed"
pid=
start_probe "$work/probe.out" "$work/probe.err" "$probe" "$library" "$work" "$mark" DISPLAY="$display"
trap 'kill -KILL "$server" "$pid" 2>/dev/null || true' EXIT
wait_for 60 grep -q '^mouse' "$work/probe.out" || echo "the probe showed no frame within 60 s" >&2
kill -KILL "$server"
left_over 5 "its X server was killed"

# A window script killed while its probe runs.
env "$mark" "$here/window-smoke.sh" "$probe" "$library" "$work/smoke" >"$work/smoke.log" 2>&1 &
script=$!
end=$((SECONDS + 60))
until grep -q '^mouse' "$work/smoke/window.png.out" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; do
  sleep 0.1
done
kill -KILL "$script"
left_over 2 "its script was killed"
exit "$status"
