# Sourced by the tests that check that nothing a test started outlives it.
# The processes of one run are found by a marker of its own in their
# environment, which every program the run starts inherits; only those are
# ever signalled.

# new_run_marker: prints a NAME=VALUE no other run carries.
new_run_marker() {
  echo "GALLERY_TEST_RUN=$$-$RANDOM-$(date +%s%N)"
}

# marked MARKER: the ids of the processes that carry the marker.
marked() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if { tr "\0" "\n" <"$environ"; } 2>/dev/null | grep -qx "$1"; then
      basename "$(dirname "$environ")"
    fi
  done
}

# became_ready SECONDS PID WHAT COMMAND...: true as soon as the command is
# (its errors unseen); false, saying so, when it is not within SECONDS or
# once the process PID that was to get there has ended. A check that nothing
# is left running proves nothing of a run that never started, so a run that
# never got ready fails the check.
became_ready() {
  local end=$((SECONDS + $1)) pid=$2 what=$3
  shift 3
  until "$@" 2>/dev/null; do
    if [ "$SECONDS" -ge "$end" ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: $what never got ready"
      return 1
    fi
    sleep 0.1
  done
}

# left_over MARKER SECONDS WHAT: false, after naming and ending them, when
# marked processes are left SECONDS after WHAT.
left_over() {
  local mark=$1 end=$((SECONDS + $2)) what=$3 left
  while left=$(marked "$mark") && [ -n "$left" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.2; done
  [ -z "$left" ] && return 0
  echo "FAIL: left running after $what:"
  ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" || true
  kill -KILL $left 2>/dev/null || true
  return 1
}

# skip_without_namespaces: ends the script as skipped (77) where process-id
# namespaces cannot be made (they need root), as the runs checked need them.
skip_without_namespaces() {
  if [ "$(id -u)" -ne 0 ] || ! unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
    echo "SKIP: cannot make a process-id namespace here (needs root)"
    exit 77
  fi
}
