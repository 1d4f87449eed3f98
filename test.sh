#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end suite, the
# web page in headless Chromium, the same suite again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the tests that start threads under
# ThreadSanitizer, then every fuzz target: each input of its
# corpus once, and a fixed number of inputs from a fixed seed (the same
# outcome on every run of one commit), and last the Windows build
# (cross-built with mingw-w64) with its tests under wine.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs=$(nproc)

cmake --preset default -DBUILD_TESTING=ON -DGALLERY_BENCHMARKS=ON
cmake --build --preset default -j "$jobs"
ctest --preset default

# The web page, with the data of the build above, played in a browser that
# runs in a process namespace of its own, so that nothing of it outlives
# the test.
web_start=$SECONDS
GALLERY_WEB_DATA_FOLDER="$PWD/build/default/game" tools/build-web.sh
unshare --pid --fork --kill-child --mount-proc \
  python3 tests/web/run_web.py build/web/page build/default/game build/web/test-captures
echo "Web stage: $((SECONDS - web_start)) s (build and browser test)"

sanitized_start=$SECONDS
cmake --preset asan -DBUILD_TESTING=ON
cmake --build --preset asan -j "$jobs"
ctest --preset asan
echo "Sanitizer stage: $((SECONDS - sanitized_start)) s (build and tests)"

# The tests that start threads (labelled "threads": the output stage, the
# sound device, the music route and its loader, a stress of the sound calls
# while the device renders) under ThreadSanitizer; the preset builds those
# programs and what they use only.
threads_start=$SECONDS
cmake --preset tsan -DBUILD_TESTING=ON
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan
echo "Thread-sanitizer stage: $((SECONDS - threads_start)) s (build and tests)"

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
cat build/fuzz/fuzz-work/*/*/summary.txt

windows_start=$SECONDS
# SDL2 and SDL2_mixer for Windows: built once, then kept in the user's cache.
GALLERY_WINDOWS_SDL_JOBS=$jobs tools/windows-sdl.sh >/dev/null
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows
echo "Windows stage: $((SECONDS - windows_start)) s (SDL from the cache or built, build and tests under wine)"
