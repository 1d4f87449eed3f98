#!/usr/bin/env bash
# A wine run ends with its test: wine-run.sh killed with SIGKILL while the
# program it runs waits leaves no wine, wineserver or program behind.
# usage: check-wine-run-ends.sh <wine root> <waiting program.exe> <work dir>
# Exit 77: skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/left-running.sh"
root=$1 program=$2 work=$3
skip_without_namespaces
rm -rf "$work"
mkdir -p "$work/folder"
mark=$(new_run_marker)
env "$mark" "$here/wine-run.sh" --root "$root" --timeout 300 "$program" "Z:$work/folder" \
  >"$work/run.log" 2>&1 &
run=$!
status=0
became_ready 120 "$run" "the waiting program" test -e "$work/folder/ready" || {
  cat "$work/run.log"
  status=1
}
kill -KILL "$run" 2>/dev/null || true
left_over "$mark" 5 "wine-run.sh was killed" || status=1
exit "$status"
