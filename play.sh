#!/usr/bin/env bash
# Builds the game and starts it from its ready-to-run folder.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake --preset default -DBUILD_TESTING=OFF -DGALLERY_BENCHMARKS=OFF >/dev/null
cmake --build --preset default
cd build/default/game
exec ./Launcher.exe
