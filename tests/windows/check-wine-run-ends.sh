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
end=$((SECONDS + 120))
until [ -e "$work/folder/ready" ] || [ "$SECONDS" -ge "$end" ]; do sleep 0.1; done
[ -e "$work/folder/ready" ] || { echo "FAIL: the waiting program never got ready"; cat "$work/run.log"; }
kill -KILL "$run"
left_over "$mark" 5 "wine-run.sh was killed"
