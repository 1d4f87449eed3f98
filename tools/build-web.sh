#!/usr/bin/env bash
# Builds the web page into build/web/page: installs what is missing, builds
# SDL2 and SDL2_mixer for the web (once, cached), draws the game data with a
# native build of the generator, and compiles the game and its engine to
# WebAssembly. Serve the folder with any static file host, e.g.
#   python3 -m http.server -b 127.0.0.1 -d build/web/page 8000
# and open http://127.0.0.1:8000/
#
# GALLERY_WEB_DATA_FOLDER=<game folder> takes the data from a native build
# that already has it (the test command uses build/default/game).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
jobs=$(nproc)
export GALLERY_WEB_SDL_JOBS="${GALLERY_WEB_SDL_JOBS:-$jobs}"
tools/web-sdl.sh >/dev/null

data_folder="${GALLERY_WEB_DATA_FOLDER:-}"
if [ -z "$data_folder" ]; then
  # The generator runs on this machine: a native build of the data alone.
  cmake -S . -B build/web-data -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DGALLERY_BENCHMARKS=OFF >/dev/null
  cmake --build build/web-data --target game_data desktop_icons -j "$jobs"
  data_folder="$PWD/build/web-data/game"
fi

cmake --preset web -DGALLERY_WEB_DATA_FOLDER="$data_folder" >/dev/null
cmake --build --preset web -j "$jobs"
echo "The page is in build/web/page; serve it with"
echo "  python3 -m http.server -b 127.0.0.1 -d build/web/page 8000"
echo "and open http://127.0.0.1:8000/"
