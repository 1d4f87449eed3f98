#!/usr/bin/env bash
# Installs the Debian packages that the game (play), the web page (web), the
# Windows zip (windows) or the whole test suite (test) needs, and only those
# that are missing. Uses sudo when not root.
set -euo pipefail

# dpkg-dev: dpkg-shlibdeps, which finds the Debian package's dependencies
# (cmake/DebianPackage.cmake) when the package target makes it.
play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev fluid-soundfont-gm
  libfreetype-dev zlib1g-dev fonts-dejavu-core dpkg-dev
)
# The web page: the compiler, for the music the General MIDI patches, and
# zopfli, which packs the page's files smaller than gzip does.
web_packages=(
  "${play_packages[@]}"
  emscripten nodejs freepats python3 zopfli
)
# The Windows zip: mingw-w64 compilers of the posix thread model, the build
# machine's compiler and libraries for the data generator (tools/assetgen),
# dpkg-dev and python3 for the SDL sources (tools/sdl-sources.sh), and the
# General MIDI patches, whose instruments the tune plays on.
windows_packages=(
  build-essential cmake ninja-build pkg-config python3 dpkg-dev
  libfreetype-dev zlib1g-dev fonts-dejavu-core freepats
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
)
test_packages=(
  "${web_packages[@]}"
  chromium
  clang libclang-rt-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-format xvfb xauth x11-apps x11-utils imagemagick sox valgrind util-linux python3 time openssl
  desktop-file-utils
  # the Debian package's check (tests/package)
  lintian
  # the fonts of the X server's own, which SDL's message box on X11 draws with
  xfonts-base
  # the Windows build, and wine for its tests
  "${windows_packages[@]}"
  mingw-w64-tools wine wine64
  # and the system locales that the Windows game is played under there
  locales
)
# The locales the Windows tests give wine (an English and a Russian system);
# wine cannot name a folder of non-ASCII letters under a locale that does not
# exist.
test_locales=(en_US ru_RU)

case "${1:-play}" in
  play) wanted=("${play_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 [play|web|windows|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-play}" = test ]; then
  for locale in "${test_locales[@]}"; do
    if ! locale -a | grep -qix "$locale.utf-\?8"; then
      echo "Making the locale $locale.UTF-8"
      $sudo localedef -i "$locale" -c -f UTF-8 "$locale.UTF-8"
    fi
  done
fi
