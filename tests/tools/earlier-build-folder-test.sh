#!/usr/bin/env bash
# A build folder made when the generator was a program of the tools folder
# (build/<preset>/tools/assetgen a file, where the generator's own folder
# goes now) configures again: the fixture is that one file in an otherwise
# empty build folder.
# usage: earlier-build-folder-test.sh <cmake> <source-root> <c-compiler> <c++-compiler>
set -uo pipefail

cmake=$1
root=$2
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

mkdir -p "$build/tools"
printf 'the generator of an earlier layout\n' >"$build/tools/assetgen"
if ! "$cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$3" -DCMAKE_CXX_COMPILER="$4" \
  -DBUILD_TESTING=OFF -DGALLERY_BENCHMARKS=OFF >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  echo "FAIL: a build folder of the earlier layout does not configure" >&2
  exit 1
fi
if [ ! -d "$build/tools/assetgen" ]; then
  echo "FAIL: the generator's folder was not made in place of the old program" >&2
  exit 1
fi
echo "earlier build folder: configured"
