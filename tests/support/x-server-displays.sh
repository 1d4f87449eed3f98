#!/usr/bin/env bash
# Test sessions that start their X servers (tests/support/x_server.py) at the
# same moment, each as the first process of a process-id namespace of its
# own, get different displays, and each session's clients reach its own
# server (told apart by their screens' widths). Once with the sessions in one
# network namespace, once with a network namespace each, where no server sees
# another's abstract socket and only the shared /tmp tells them apart. The
# sessions run on a /tmp and a network namespace of this test's own, so no
# server of the machine is touched. Exit 77: skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xwininfo python3 unshare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh test installs it)"
    exit 77
  fi
done
if [ "${1:-}" != inside ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare --mount --net --pid --fork --kill-child --mount-proc true 2>/dev/null; then
    echo "SKIP: needs root (mount, network and process-id namespaces)"
    exit 77
  fi
  exec unshare --mount --net --pid --fork --kill-child --mount-proc bash "$0" inside
fi
# The helper is carried over the new /tmp, which hides a checkout or a build
# folder that lies under the machine's /tmp.
helper=$(cat "$here/x_server.py")
cd /
mount -t tmpfs tmpfs /tmp
work=$(mktemp -d)
carried=$(mktemp -d)
printf '%s\n' "$helper" >"$carried/x_server.py"

# session NAME WIDTH [--net]: a session whose server has a screen WIDTH
# pixels wide; it writes "DISPLAY WIDTH-SEEN" to $work/NAME and holds its
# server until $work/go exists.
session() {
  local name=$1 width=$2
  shift 2
  unshare "$@" --pid --fork --kill-child --mount-proc \
    python3 "$carried/x_server.py" --screen "${width}x48x24" -- sh -c '
      seen=$(xwininfo -root | awk "/Width:/ { print \$2 }")
      echo "$DISPLAY $seen" >"$1.new" && mv "$1.new" "$1"
      while [ ! -e "$2" ]; do sleep 0.05; done' sh "$work/$name" "$work/go" &
}

status=0
for apart in "" --net; do
  what=${apart:+"network namespaces of their own"}
  what=${what:-"one network namespace"}
  rm -f "$work"/*
  session a 64 $apart
  session b 72 $apart
  session c 80 $apart
  for _ in $(seq 300); do
    [ -e "$work/a" ] && [ -e "$work/b" ] && [ -e "$work/c" ] && break
    sleep 0.1
  done
  : >"$work/go"
  wait
  got=$(for n in a b c; do echo "$n $(cat "$work/$n" 2>/dev/null || echo "none -")"; done)
  displays=$(awk '{ print $2 }' <<<"$got" | sort -u | grep -cv none || true)
  if [ "$displays" -ne 3 ] || ! grep -qx 'a :[0-9]* 64' <<<"$got" ||
    ! grep -qx 'b :[0-9]* 72' <<<"$got" || ! grep -qx 'c :[0-9]* 80' <<<"$got"; then
    echo "FAIL: three sessions in $what: display and screen width each saw:"
    echo "$got"
    status=1
  else
    echo "ok: three sessions in $what, each on a display of its own:" $(awk '{ print $2 }' <<<"$got")
  fi
done
exit "$status"
