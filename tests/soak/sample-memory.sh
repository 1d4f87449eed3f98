#!/usr/bin/env bash
# usage: sample-memory.sh OUT PROGRAM [ARG ...]
# Runs PROGRAM and, every quarter of a second while it runs, appends one line
# "<seconds since start> <resident set size in KiB>" to OUT. Ends with the
# program's exit code. The peak that the system reports for a process often
# comes from its start-up alone; these samples show how memory moves after.
set -uo pipefail
out=$1
shift
: >"$out"
"$@" &
child=$!
start=$(date +%s.%N)
while kill -0 "$child" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$child/status" 2>/dev/null)
  if [ -n "$rss" ]; then
    echo "$(awk -v s="$start" -v n="$(date +%s.%N)" 'BEGIN { printf "%.2f", n - s }') $rss" >>"$out"
  fi
  sleep 0.25
done
wait "$child"
