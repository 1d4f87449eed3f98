#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for SECONDS each, all at once,
# one process per target, each with a random seed, then prints per target the
# inputs executed, the corpus size and the crashes, hangs, leaks and
# out-of-memory inputs found. The inputs found are kept in
# build/fuzz/fuzz-long/NAME/corpus, where the next long run goes on from
# them (the test command starts from the repository's corpus only); what
# breaks a target is written beside it (crash-*, timeout-*, leak-*, oom-*),
# and a target is re-run on one such file with: build/fuzz/.../NAME FILE
# Once the fault is fixed, the file goes into the target's corpus in the
# repository (see build/fuzz/fuzzers.txt), where every run of the test
# command replays it.
#
# usage: tools/fuzz-long.sh [SECONDS] [NAME ...]     (default 600 s)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: $0 [SECONDS] [NAME ...]" >&2; exit 2; }
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
list=build/fuzz/fuzzers.txt
logs=build/fuzz/fuzz-long
mkdir -p "$logs"

names=() exes=() corpora=() dictionaries=()
while IFS='|' read -r name exe corpus dictionary; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qxF "$name"; then continue; fi
  names+=("$name") exes+=("$exe") corpora+=("$corpus") dictionaries+=("$dictionary")
done <"$list"
[ ${#names[@]} -gt 0 ] || { echo "no fuzz target to run (see $list)" >&2; exit 2; }

echo "Fuzzing ${#names[@]} targets for $seconds s each: ${names[*]}"
pids=()
for i in "${!names[@]}"; do
  work=$logs/${names[$i]}
  mkdir -p "$work/corpus"
  words=()
  [ -z "${dictionaries[$i]}" ] || words=(-dict="${dictionaries[$i]}")
  UBSAN_OPTIONS=halt_on_error=1 "${exes[$i]}" "${words[@]}" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" \
    "$work/corpus" "${corpora[$i]}" >"$logs/${names[$i]}.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-24s %12s %8s %8s  %s\n' target executions corpus seconds found
for i in "${!names[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  log=$logs/${names[$i]}.log
  work=$logs/${names[$i]}
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  size=$(find "$work/corpus" -type f | wc -l)
  found=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' \
    -o -name 'leak-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | sort)
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then failed=1; fi
  printf '%-24s %12s %8s %8s  %s\n' "${names[$i]}" "${runs:-?}" "$size" "${took:-?}" \
    "$([ -n "$found" ] && echo "$found" | tr '\n' ' ' || echo "nothing (exit $status)")"
done
[ "$failed" -eq 0 ] || echo "Something was found: see the logs in $logs"
exit $failed
