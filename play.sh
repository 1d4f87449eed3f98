#!/usr/bin/env bash
# Builds the game and starts it from its ready-to-run folder.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
# A first build leaves the tests and benchmarks out; a build folder that
# ./test.sh configured keeps them, so its tests stay runnable after a game.
if [ -f build/default/CMakeCache.txt ]; then
  cmake --preset default >/dev/null
else
  cmake --preset default -DBUILD_TESTING=OFF -DGALLERY_BENCHMARKS=OFF >/dev/null
fi
cmake --build --preset default
cd build/default/game
exec ./Launcher.exe
