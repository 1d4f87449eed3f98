#!/usr/bin/env bash
# One row of the fault table: copies the game folder, breaks one thing in the
# copy, runs the game there and checks what came of it.
#
# usage: run-fault.sh CASE OUTCOME EXPECTED GAME_DIR WORK_DIR [LINES [MESSAGE...]]
#   CASE      what to break (see set_up_fault below)
#   OUTCOME   plays: the game runs all its frames; ends: it ends before any
#   EXPECTED  text that a line on standard error starting with "Velmorine"
#             must contain, or - when no line is required
#   LINES     any (the default), or only: that line is all of standard error
#   MESSAGE   lines that the one message to the player about damaged files
#             must hold ("data/c.bmp: missing"); without them the player is
#             shown no such message
# Every run must end by itself with exit code 0, within the time limit, and
# with no crash or sanitizer report. Exit code 77 means skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sandbox.sh"
own_process_namespace "$0" "$@"

[ $# -ge 5 ] ||
  { echo "usage: $0 CASE OUTCOME EXPECTED GAME_DIR WORK_DIR [LINES [MESSAGE...]]" >&2; exit 2; }
fault=$1 outcome=$2 expected=$3 game_dir=$4 work=$5 lines=${6:-any}
shift $(($# < 6 ? $# : 6))
message_lines=("$@")
frames=300
# Only a hang detector: the slowest rows take seconds, and under the
# sanitizers on a loaded machine some tens of seconds.
seconds=${FAULT_SECONDS:-180}

if ! sandbox_can_run; then
  echo "SKIPPED: cannot make a process-id namespace here (needs root)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
copy=$work/game
sandbox_copy_game "$game_dir" "$copy"
chmod 0777 "$work"

# Bytes that are no file format: the same every run, so a failure repeats.
noise() {
  local size=$1 seed=$2
  head -c "$size" /dev/zero | openssl enc -aes-128-ctr -nosalt -pass "pass:$seed" 2>/dev/null ||
    head -c "$size" /dev/urandom
}

# Each kind of file has one representative for the per-kind rows.
file_of_kind() {
  case $1 in
    bmp) echo data/c.bmp ;;
    wav) echo data/sound/fire.wav ;;
    mid) echo data/sound/music.mid ;;
    dft) echo data/font.dft ;;
    *) echo "unknown kind $1" >&2; return 1 ;;
  esac
}

# break_file HOW FILE: HOW is missing, empty, cut (the first 20 bytes, which
# ends inside every header), half, garbage (noise of the same size), magic
# (the first 16 bytes kept, noise after them) or directory.
break_file() {
  local how=$1 file=$copy/$2 size
  size=$(stat -c %s "$file")
  case $how in
    missing) rm -f "$file" ;;
    empty) : >"$file" ;;
    cut) truncate -s 20 "$file" ;;
    half) truncate -s $((size / 2)) "$file" ;;
    garbage) noise "$size" "$2" >"$file" ;;
    magic)
      { head -c 16 "$file"; noise $((size - 16)) "$2"; } >"$file.new"
      mv "$file.new" "$file"
      ;;
    directory) rm -f "$file" && mkdir "$file" && : >"$file/inside" ;;
    *) echo "unknown way to break a file: $how" >&2; return 1 ;;
  esac
}

run_as=()
env_vars=(VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=dummy)

set_up_fault() {
  local ini=$copy/setup.ini
  case $1 in
    none) ;;
    no_display)
      # a window is asked for where there is no display
      env_vars=()
      ;;
    no_display_server)
      # the environment names a display that no server answers on: one
      # with no socket file, no abstract socket (which X clients try first)
      # and no lock file at this moment, whatever the other servers of this
      # machine hold
      local display
      display=$(python3 "$here/../support/x_server.py" --free-display)
      env_vars=("DISPLAY=:$display")
      ;;
    no_audio_device)
      # the sound system's one driver finds no device to play on
      : >"$work/no-devices.conf"
      env_vars=(VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=alsa
        "ALSA_CONFIG_PATH=$work/no-devices.conf")
      ;;
    no_audio_driver)
      env_vars=(VELMORINE_HEADLESS=1 VELMORINE_FIXED_STEP=1 SDL_AUDIODRIVER=none-such)
      ;;
    no_data_folder) rm -rf "$copy/data" ;;
    data_folder_is_a_file) rm -rf "$copy/data" && echo "not a folder" >"$copy/data" ;;
    missing:*) break_file missing "${1#missing:}" ;;
    all:*)
      # every data file of the game folder, as the build laid it out
      local how=${1#all:} f
      while IFS= read -r f; do break_file "$how" "$f"; done < <(cd "$copy" && find data -type f | sort)
      ;;
    bmp:* | wav:* | mid:* | dft:*)
      break_file "${1#*:}" "$(file_of_kind "${1%%:*}")"
      ;;
    setup_missing) rm -f "$ini" ;;
    setup_10mb)
      # the real settings, then 10 MB of lines the game does not read
      awk 'BEGIN { for (i = 0; i < 400000; i++) printf "Filler%06d=%017d\n", i, i }' >>"$ini"
      ;;
    setup_10mb_one_line)
      { echo "[main]"; head -c 10485760 /dev/zero | tr '\0' '7'; echo; } >"$ini"
      ;;
    setup_long_value)
      # 2,048 digits and more: what the reader keeps of it is no number
      { echo "[main]"; printf 'speed=%s\n' "$(head -c 5000 /dev/zero | tr '\0' '1')"
        printf 'CacoTime=%s\n' "$(head -c 2047 /dev/zero | tr '\0' ' ')7"; } >"$ini"
      ;;
    setup_long_line)
      # a line past the reader's 2,047 characters, between two real keys
      { echo "[main]"; echo "speed=3"
        printf 'Comment%s\n' "$(head -c 3000 /dev/zero | tr '\0' 'x')"
        echo "CacoTime=900"; } >"$ini"
      ;;
    setup_not_text)
      noise 65536 setup >"$ini"
      ;;
    setup_nul_bytes)
      # the settings with zero bytes and bytes above 127 scattered through them
      sed 's/=/=\x00\xff/; s/^\[main\]/[ma\x00in]/' "$copy/setup.ini" >"$ini.new"
      printf '\x00\x01\xfe[main]\x00\nspeed=\x80\x81\n' >>"$ini.new"
      mv "$ini.new" "$ini"
      ;;
    setup_is_a_directory) rm -f "$ini" && mkdir "$ini" ;;
    setup_unreadable)
      if [ "$(id -u)" -eq 0 ]; then
        # root reads any file: the game runs as an unprivileged user instead
        run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
        chmod -R a+rX "$copy"
        chmod 0777 "$copy"
        if ! "${run_as[@]}" test -x "$copy/Launcher.exe"; then
          # that user cannot reach the work folder: run from one it can
          reachable=$(mktemp -d /tmp/gallery-fault.XXXXXX)
          chmod 0777 "$reachable"
          mv "$copy" "$reachable/game"
          work=$reachable copy=$reachable/game ini=$reachable/game/setup.ini
          trap 'rm -rf "$reachable"' EXIT
        fi
      fi
      chmod 000 "$ini"
      ;;
    dll_missing) rm -f "$copy/Velmorine.dll" ;;
    dll_is_a_directory) rm -f "$copy/Velmorine.dll" && mkdir "$copy/Velmorine.dll" ;;
    dll_empty) : >"$copy/Velmorine.dll" ;;
    dll_garbage) noise 200000 dll >"$copy/Velmorine.dll" ;;
    dll_other_library)
      local other
      # awk reads the whole list: quitting early would end ldconfig with a
      # broken pipe, which pipefail turns into a failure of this script.
      other=$(ldconfig -p | awk '$1 == "libm.so.6" && !found { print $NF; found = 1 }')
      cp "${other:-/lib/x86_64-linux-gnu/libm.so.6}" "$copy/Velmorine.dll"
      ;;
    *) echo "unknown fault: $1" >&2; return 2 ;;
  esac
}

set_up_fault "$fault"

# The player fires, reloads and scrolls, so that broken samples are played
# and broken pictures drawn.
cat >"$work/player.txt" <<'SCRIPT'
1 mouse 320 240
20 left 1
22 left 0
60 left 1
62 left 0
100 right 1
102 right 0
120 down Left
150 up Left
160 down Right
200 up Right
SCRIPT
env_vars+=("VELMORINE_INPUT_SCRIPT=$work/player.txt" "VELMORINE_QUIT_AFTER_FRAMES=$frames"
  "VELMORINE_STATS=$work/stats.txt" "VELMORINE_MESSAGE_FILE=$work/message.txt")

status=0
sandbox_run "$copy" "$seconds" "$work/stdout.txt" "$work/stderr.txt" "${env_vars[@]}" \
  -- "${run_as[@]}" || status=$?

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}
echo "fault $fault: exit code $status"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  fail "the game did not end within $seconds s"
elif [ "$status" -ne 0 ]; then
  fail "exit code $status, not 0"
fi
if ! sandbox_crash_marks "$work/stderr.txt" >"$work/crash-lines.txt"; then
  fail "a crash or sanitizer report on standard error:"
  head -40 "$work/crash-lines.txt"
fi
played=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' "$work/stats.txt" 2>/dev/null || true)
case $outcome in
  plays) [ "${played:-0}" = "$frames" ] || fail "ran ${played:-no} frames, not $frames" ;;
  ends) [ "${played:-0}" = 0 ] || fail "ran $played frames; it should have ended before any" ;;
  *) fail "unknown outcome $outcome" ;;
esac
if [ "$expected" != "-" ] && ! grep '^Velmorine' "$work/stderr.txt" | grep -F -- "$expected" >/dev/null; then
  fail "no line on standard error with: $expected"
fi
if [ "$lines" = only ] && [ "$(wc -l <"$work/stderr.txt")" -ne 1 ]; then
  fail "standard error holds $(wc -l <"$work/stderr.txt") lines, not just the engine's one:"
  head -20 "$work/stderr.txt"
fi
# The message about damaged files: offered once, holding every line asked
# for, or not at all.
message=$work/message.txt
if [ ${#message_lines[@]} -eq 0 ]; then
  if [ -e "$message" ]; then
    fail "the player was shown a message about damaged files:"
    cat "$message"
  fi
else
  offers=$(grep -c '^--- ' "$message" 2>/dev/null || true)
  [ "${offers:-0}" = 1 ] || fail "the message about damaged files was offered ${offers:-0} times, not once"
  for want in "${message_lines[@]}"; do
    grep -Fxq -- "$want" "$message" 2>/dev/null || fail "the message lacks the line: $want"
  done
  # Each file the message names ("data/c.bmp: cut short") has a line on
  # standard error with the same words: "Velmorine: cannot load picture
  # data/c.bmp: cut short", the name perhaps in quotes, a detail after.
  while IFS= read -r entry; do
    name=${entry%%: *} words=${entry#*: } told=0
    while IFS= read -r line; do
      rest=${line#*"$name"}
      rest=${rest#\"}
      if [ "$rest" = ": $words" ] || [[ $rest == ": $words ("* ]]; then
        told=1
      fi
    done < <(grep '^Velmorine: ' "$work/stderr.txt" | grep -F -- "$name" || true)
    [ "$told" = 1 ] || fail "standard error does not say of $name what the message says: $words"
  done < <(grep -E '^[^ ]+: .' "$message" 2>/dev/null || true)
fi
if [ -e "$message" ]; then
  echo "--- the message (first lines):"
  head -16 "$message"
fi
echo "--- standard error (first lines):"
grep -v '^ALSA lib ' "$work/stderr.txt" | head -20 || true
exit $failed
