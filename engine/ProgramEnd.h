// The end of the program: the copies of the game found in the process list
// by executable name and terminated, the program's own process among them.
// FreeEngineLibrary (Velmorine_header.h) calls it before it releases the
// engine library.
#pragma once

// Terminates every process whose executable file name matches (letter case
// of a to z aside) and that is a copy of the game: the program's own process,
// or one with the engine library Velmorine.dll loaded. Any other process of
// that name, and one whose modules cannot be read, is left alone. The walk
// goes through the process list in the system's order and ends where it
// reaches the program's own process: copies listed after it go on running.
// Reports the outcome of the last termination, false when nothing matched.
bool TerminateProcessesByName(const char* executableName);

// The matching rule of TerminateProcessesByName: the file-name part of the
// executable text (after its last backslash or colon), or else the whole
// text, equals the name. Only the ASCII letters a to z are compared without
// regard to case.
bool ExecutableTextMatches(const char* executableText, const char* name);
