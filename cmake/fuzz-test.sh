#!/usr/bin/env bash
# One fuzz target's part of the test command, made to give the same outcome
# on every run of one commit:
#   replay  runs every file of CORPUS once. The corpus is only read.
#   fuzz    fuzzes from CORPUS for RUNS inputs with the random seed SEED, in
#           one process, writing what it adds to the corpus into WORK/found
#           (emptied first).
# Nothing depends on the clock but the fault detectors, the time limit of one
# input and the memory limit. Nor on where things are: the target runs with
# address randomisation off, from WORK, with relative names and a fixed
# environment, since some of the code it covers takes other branches at other
# addresses; and the fuzzer does not make inputs from the values it sees
# compared, as those include addresses, which move with the length of the
# folder names the sanitizers write into the program. DICTIONARY gives it the
# format's own words instead. Nor on threads meeting: see OMP_NUM_THREADS
# below, and the paused device in velmorine/audio/fuzz/OpenForFuzzing.h.
# A failure names the input that broke the target; once fixed, that input
# goes into CORPUS as a regression input.
#
# usage: fuzz-test.sh replay EXECUTABLE CORPUS WORK TIMEOUT RSS_MB
#        fuzz-test.sh fuzz   EXECUTABLE CORPUS WORK TIMEOUT RSS_MB RUNS SEED [DICTIONARY]
set -euo pipefail
[ $# -ge 6 ] || { echo "usage: see $0" >&2; exit 2; }
mode=$1 exe=$2 corpus=$3 work=$4 timeout=$5 rss=$6
name=$(basename "$exe")

rm -rf "$work"
mkdir -p "$work"
ln -s "$exe" "$work/target"
ln -s "$corpus" "$work/corpus"
cd "$work"
log=log.txt

# One thread for the MIDI synthesiser's OpenMP pool: its threads compare and
# allocate beside the input, which the fuzzer notices, and on a loaded machine
# that made the sample decoding runs differ.
run=(env -i PATH=/usr/bin:/bin LANG=C OMP_NUM_THREADS=1
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
note=""
if setarch -R true 2>/dev/null; then
  run+=(setarch -R)
else
  note=" (this machine keeps address randomisation on, so the inputs made may vary)"
fi
run+=(./target -timeout="$timeout" -rss_limit_mb="$rss" -artifact_prefix=./)

status=0
case $mode in
  replay)
    mapfile -t inputs < <(find corpus/ -maxdepth 1 -type f | LC_ALL=C sort)
    if [ ${#inputs[@]} -eq 0 ]; then
      echo "$name: no input in $corpus"
      exit 1
    fi
    "${run[@]}" "${inputs[@]}" >"$log" 2>&1 || status=$?
    ran=$(grep -c '^Executed ' "$log" || true)
    summary="replayed $ran of ${#inputs[@]} inputs of $(basename "$(dirname "$corpus")")/$(basename "$corpus")"
    ;;
  fuzz)
    [ $# -eq 8 ] || [ $# -eq 9 ] || { echo "usage: see $0" >&2; exit 2; }
    runs=$7 seed=$8
    words=()
    if [ $# -eq 9 ]; then
      ln -s "$9" words.dict
      words=(-dict=words.dict)
    fi
    mkdir found
    # -reload=0: the corpus is never read again during the run (by default
    # it is, once a second, which would make the inputs depend on the clock).
    # -use_cmp=0: no inputs made from compared values (see above).
    "${run[@]}" -seed="$seed" -runs="$runs" -reload=0 -use_cmp=0 "${words[@]}" \
      -print_final_stats=1 found corpus/ >"$log" 2>&1 || status=$?
    # The coverage reached and the inputs kept, without the speed and memory
    # figures, which vary from run to run.
    done_line=$(sed -n 's/^#\([0-9]*\)[[:space:]]*DONE[[:space:]]*\(cov: [0-9]* ft: [0-9]* corp: [^ ]*\).*/\1 inputs, \2/p' "$log")
    added=$(find found -type f | wc -l)
    digest=$(cd found && find . -type f -exec sha1sum {} + | LC_ALL=C sort | sha1sum | cut -c1-16)
    summary="seed $seed: ${done_line:-no DONE line}; $added inputs added (digest $digest)$note"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  echo
  echo "$name: $summary: FAILED (exit code $status)" | tee summary.txt
  echo "  the whole output is in $work/$log"
  for artifact in crash-* timeout-* oom-* leak-* slow-unit-*; do
    [ -e "$artifact" ] || continue
    echo "  the input: $work/$artifact (base64: $(head -c 300 "$artifact" | base64 -w0))"
    echo "  re-run it with: $exe $work/$artifact"
  done
  echo "  once fixed, the input goes into $corpus as a regression input"
  exit 1
fi
echo "$name: $summary: passed" | tee summary.txt
