// What the tests that run on Linux and on Windows ask of the system beside
// the code under test: libraries loaded in their own process, its id and
// its program's file name, and the game's program run to its end. TEST_LIBRARY_SUFFIX (".so" or
// ".dll", from the build) ends the stand-in engines' file names.
#pragma once

#include <string>

#ifdef _WIN32
#include "tests/windows/WindowsTestSupport.h"
#else
#include "tests/foundation/FoundationTestSupport.h"
#endif

// The file of a stand-in engine: StandInEngine("complete") is complete.so
// on Linux, complete.dll on Windows.
inline std::string StandInEngine(const std::string& name) {
    return TestEnginePath(name + TEST_LIBRARY_SUFFIX);
}

// A handle of its own of the library at path when it is loaded in this
// process, or null; each handle is given back with ReleaseLibrary.
void* LoadedLibrary(const std::string& path);
void* LibraryExport(void* library, const char* name);
void ReleaseLibrary(void* library);
bool IsLoaded(const std::string& path);

unsigned long OwnProcessId();
// The file name of this process's program, as the process list shows it.
std::string OwnProgramFileName();

// A run of a program to its end, with all its standard error.
struct GameRun {
    int exitCode = -1;
    bool timedOut = false;
    std::string errorText;
};

// Runs the program in the working directory with the stand-in engine's log
// at log, alone: on Linux in a process-id namespace of its own (ending under
// the name Launcher.exe ends every copy of the game in sight), under wine in
// a session of its own.
GameRun RunGame(const std::string& program, const std::string& workingDirectory,
                const std::string& log);
