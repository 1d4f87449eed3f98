#!/usr/bin/env bash
# Installs the Debian packages that the game (play), the web page (web) or
# the whole test suite (test) needs, and only those that are missing. Uses
# sudo when not root.
set -euo pipefail

play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev fluid-soundfont-gm
  libfreetype-dev zlib1g-dev fonts-dejavu-core
)
# The web page: the compiler, and for the music the General MIDI patches.
web_packages=(
  "${play_packages[@]}"
  emscripten nodejs freepats python3
)
test_packages=(
  "${web_packages[@]}"
  chromium
  clang libclang-rt-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-format xvfb xauth x11-apps x11-utils imagemagick valgrind util-linux python3 time openssl
  desktop-file-utils
  # the fonts of the X server's own, which SDL's message box on X11 draws with
  xfonts-base
  # the Windows build: mingw-w64 compilers of the posix thread model, wine
  # for its tests, and dpkg-dev for the SDL sources (tools/sdl-sources.sh)
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-tools wine wine64 dpkg-dev
)

case "${1:-play}" in
  play) wanted=("${play_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 [play|web|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
