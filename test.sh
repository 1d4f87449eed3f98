#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end suite, then
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs=$(nproc)

cmake --preset default -DGALLERY_TESTS=ON -DGALLERY_BENCHMARKS=ON
cmake --build --preset default -j "$jobs"
ctest --preset default

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
