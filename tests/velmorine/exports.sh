#!/usr/bin/env bash
# The engine library exports the game's operations and its version entry
# point, and no other name of its own: no stand-ins for the names the game
# binds but never calls, and nothing of the engine's inner modules. The
# linker's own marks (__bss_start, _edata, _end) are not names of the engine.
#
#   exports.sh LIBRARY NAME...   (the names of the interface list)
set -euo pipefail
library=$1
shift
expected="$*"
exported=$(nm -D --defined-only "$library" | awk '{ print $NF }' |
  grep -vx -e __bss_start -e _edata -e _end | LC_ALL=C sort)
wanted=$(printf '%s\n' $expected | LC_ALL=C sort)
if [ "$exported" != "$wanted" ]; then
  echo "exported names differ from the interface (< exported, > interface):"
  diff <(echo "$exported") <(echo "$wanted") || true
  exit 1
fi
echo "$(echo "$exported" | wc -l) names exported, as the interface lists them"
