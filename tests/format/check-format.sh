#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format says.
# The sources are written so that every clang-format from Debian 12's (14) to
# Debian 13's (19) leaves them as they are: where two versions lay out a
# construct differently (a pointer to member, a lambda among other
# arguments), the code names a type alias or the lambda instead.
set -euo pipefail
cd "$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
version=$(clang-format --version)
if ! clang-format --dry-run --Werror "${existing[@]}"; then
  echo "not formatted as $version formats them" >&2
  exit 1
fi
echo "${#existing[@]} files formatted correctly ($version)"
