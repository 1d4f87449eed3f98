#!/usr/bin/env bash
# Checks the Windows game folder as a player gets it:
#   check-game-folder.sh <objdump> <game folder> [<Linux game folder>]
# - it holds Launcher.exe, Velmorine.dll, setup.ini and data/ and no other
#   DLL (no icon.bmp: the window's icon is the program's resource);
# - Launcher.exe is a 64-bit program of the graphical subsystem;
# - both import only DLLs of the system, and neither imports or names a
#   function of the system's MIDI devices (the music plays on the engine's
#   built-in player, with the instruments under data/sound/instruments);
# - Velmorine.dll exports exactly the engine's 26 names;
# - its text files have Windows line ends;
# - data/ (but for the instruments) and setup.ini (but for its line ends) are
#   byte for byte those of the Linux build, when its folder is given and built.
set -euo pipefail
objdump=$1
game=$2
linux_game=${3:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# DLLs that every 64-bit Windows has in its system folder.
system_dlls="advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
setupapi.dll shell32.dll user32.dll version.dll winmm.dll"
engine_exports="AddTimer Begin2D DLL_ver DirectSoundInit DisableTimer DrawSprite2D_Simple
DrawText2D DrawTexture2D_Simple EnableTimer End2D GetMousePos IsKeyPressed
IsLeftMouseButtonPressed IsRightMouseButtonPressed LoadFontFromFile LoadSample
LoadTextureFromFile PlayMusic PlaySample PleaseNoLogo QuitEngine RegProcedure
SetEngineInitParametrs SetTimerInterval StartEngine StopMusic"

actual_files=$(cd "$game" && find . -maxdepth 1 -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
[ "$actual_files" = "Launcher.exe Velmorine.dll data setup.ini " ] ||
  fail "game folder holds: $actual_files (expected: Launcher.exe Velmorine.dll data setup.ini)"
other_dlls=$(find "$game" -iname '*.dll' ! -path "$game/Velmorine.dll" | sort)
[ -z "$other_dlls" ] || fail "other DLLs in the game folder: $other_dlls"

for file in Launcher.exe Velmorine.dll; do
  headers=$("$objdump" -p "$game/$file")
  grep -q 'file format pei-x86-64' <<<"$headers" || fail "$file is no 64-bit Windows image"
  imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
  for dll in $imports; do
    grep -qw -- "$dll" <<<"$system_dlls" || fail "$file imports $dll, which is no system DLL"
  done
  echo "$file imports: $(tr '\n' ' ' <<<"$imports")"
  # The MIDI functions of winmm.dll (midiOutOpen, midiStreamOpen, ...):
  # neither imported nor named for a lookup at run time.
  midi=$(grep -oE '\bmidi[A-Z][A-Za-z]*' <<<"$headers" | sort -u || true)
  [ -z "$midi" ] || fail "$file imports MIDI functions: $(tr '\n' ' ' <<<"$midi")"
  if LC_ALL=C grep -aoE 'midi(Out|Stream|In|Connect)[A-Za-z]*' "$game/$file" | sort -u | grep -q .; then
    fail "$file names MIDI functions: $(LC_ALL=C grep -aoE 'midi(Out|Stream|In|Connect)[A-Za-z]*' "$game/$file" | sort -u | tr '\n' ' ')"
  fi
done
[ -f "$game/data/sound/instruments/instruments.cfg" ] ||
  fail "no instruments for the music (data/sound/instruments/instruments.cfg)"
echo "the music's instruments: $(find "$game/data/sound/instruments" -name '*.pat' | wc -l) patch files"

for file in setup.ini data/sound/instruments/instruments.cfg; do
  if [ -f "$game/$file" ]; then
    lines=$(wc -l <"$game/$file")
    crlf=$(grep -c $'\r$' "$game/$file" || true)
    [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] ||
      fail "$file: $crlf of $lines lines end in CR LF"
  fi
done

subsystem=$("$objdump" -p "$game/Launcher.exe" | sed -n 's/^Subsystem\s*//p')
grep -q 'Windows GUI' <<<"$subsystem" || fail "Launcher.exe subsystem: $subsystem (expected Windows GUI)"

exports=$("$objdump" -p "$game/Velmorine.dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s*\[ *[0-9]+\]' | awk '{print $NF}' |
  sort)
expected=$(tr ' ' '\n' <<<"$engine_exports" | sed '/^$/d' | sort)
if [ "$exports" != "$expected" ]; then
  fail "Velmorine.dll exports differ from the engine's 26 names:
$(diff <(echo "$expected") <(echo "$exports") || true)"
fi
echo "Velmorine.dll exports $(wc -l <<<"$exports") names"

if [ -n "$linux_game" ] && [ -d "$linux_game/data" ]; then
  if diff -r -x instruments "$linux_game/data" "$game/data" >/dev/null &&
    cmp -s "$linux_game/setup.ini" <(tr -d '\r' <"$game/setup.ini"); then
    echo "data/ and setup.ini are those of the Linux build, byte for byte (but for the line ends)"
  else
    fail "data/ or setup.ini differ from the Linux build's: $(diff -rq -x instruments "$linux_game/data" "$game/data" | head -5)"
  fi
elif [ -n "$linux_game" ]; then
  echo "the Linux build's game folder ($linux_game) is not built: data not compared"
fi
[ "$failures" -eq 0 ]
