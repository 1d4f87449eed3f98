#!/usr/bin/env bash
# Runs one Windows program under wine, the way every test of the Windows
# build does (it is that build's CMAKE_CROSSCOMPILING_EMULATOR):
#
#   wine-run.sh --root <folder> [--timeout <s>] [--display] [--dpi <n>] [--keep] <program.exe> [args...]
#
# Each run gets a wine prefix of its own, a copy of one prepared prefix kept
# in <folder>, so no wineserver is ever shared between runs; the first run
# prepares it (wineboot, about 10 s), later runs copy it in well under a
# second. The run is inside a process-id namespace of its own where root may
# make one, and the wineserver is ended with it; the script itself is the
# first process of another, so that wine, its server and the program end
# with it even when it is killed. The program's exit code is
# passed on; 124 means it ran out of time. Without --display the program
# sees no X display (and shows no window or message box). --dpi sets the
# display's scale as Windows counts it (96 is 100 %, 144 is 150 %).
set -euo pipefail
source "$(dirname "$0")/../support/own-process-namespace.sh"
own_process_namespace "$0" "$@"

root=""
timeout=120
keep_display=""
keep_prefix=""
dpi=""
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --display) keep_display=1; shift ;;
    --dpi) dpi=$2; shift 2 ;;
    --keep) keep_prefix=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ -z "$root" ] || [ $# -eq 0 ]; then
  echo "usage: $0 --root <folder> [--timeout <s>] [--display] [--keep] <program> [args...]" >&2
  exit 2
fi
command -v wine >/dev/null || { echo "wine-run: wine is not installed" >&2; exit 2; }
mkdir -p "$root"
root=$(cd "$root" && pwd)

export WINEDEBUG=-all
# No installer of the .NET or browser runtimes is offered. Wine's sound
# drivers stay off: the tests' machines have no sound card (the engine runs
# with SDL's dummy or disk audio), and the system's ALSA library would only
# complain on standard error. The MIDI mapper still opens without them.
# The Wayland display driver stays off too: the tests give wine an X display
# or none, and without one newer wine tries Wayland, whose library complains
# on standard error that there is no session.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv=;winewayland.drv="
if [ -z "$keep_display" ]; then
  unset DISPLAY WAYLAND_DISPLAY
fi
# Wine names files in the character set of the Unix locale: under one that
# is not UTF-8 (the POSIX locale of a bare machine or a service) it cannot
# make a file whose name has letters beyond ASCII, which Windows names may
# hold. Such a run is given the C.UTF-8 locale; a UTF-8 locale that the
# caller chose (a test's Russian system) stays.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LC_ALL=C.UTF-8
fi

# A process-id namespace ends every process left in it with its first one.
isolate=()
if [ "$(id -u)" -eq 0 ] && unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
  isolate=(unshare --pid --fork --mount-proc --kill-child)
fi

# The prepared prefix: created once, with wine's first-start work and its
# background services finished, so that none of them holds a later run's
# output open.
template="$root/template"
(
  flock 9
  if [ ! -f "$template/.ready" ]; then
    rm -rf "$template"
    mkdir -p "$template"
    WINEPREFIX="$template" timeout -k 5 300 "${isolate[@]}" sh -c \
      'wineboot -i >/dev/null 2>&1; wineserver -w' </dev/null
    touch "$template/.ready"
  fi
) 9>"$root/template.lock"

prefix=$(mktemp -d "$root/run.XXXXXX")
cleanup() {
  if [ -z "$keep_prefix" ]; then
    rm -rf "$prefix"
  else
    echo "wine-run: prefix kept in $prefix" >&2
  fi
}
trap cleanup EXIT
# Hard links for the system files, own copies of what wine writes (the
# registry).
cp -al "$template/." "$prefix/"
rm -f "$prefix/.ready"
for registry in "$template"/*.reg; do
  cp --remove-destination "$registry" "$prefix/"
done

set +e
WINEPREFIX="$prefix" GALLERY_WINE_DPI="$dpi" timeout -k 5 "$timeout" "${isolate[@]}" sh -c \
  'if [ -n "$GALLERY_WINE_DPI" ]; then
     wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD \
       /d "$GALLERY_WINE_DPI" /f >/dev/null 2>&1
   fi
   wine "$@"; code=$?; wineserver -k 2>/dev/null; exit $code' wine-run "$@"
code=$?
set -e
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
exit $code
