// The part of the program entry between a successful load of the engine
// library and the end of the engine's run.
#pragma once

// The engine library the program loads, and the executable name whose
// processes it terminates at the end (its own).
inline constexpr const char* EngineLibraryFileName = "Velmorine.dll";
inline constexpr const char* ProgramExecutableName = "Launcher.exe";

// Gives the game state its first values, registers the game's procedures,
// configures the engine and runs it; returns when the engine's run ends.
void ConfigureAndRunEngine();
