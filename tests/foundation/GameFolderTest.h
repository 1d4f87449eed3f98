// What the runs of the whole program share on Linux and on Windows: a game
// folder of its own, the engine's log, and the messages and engine calls a
// run shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/foundation/TestSystem.h"

inline const std::string NotFoundMessage =
    "Velmorine header: Velmorine DLL (\"Velmorine.dll\") not found!\n";
inline const std::string NotLoadableMessage =
    "Velmorine header: Couldn't load Velmorine DLL for unknown reason!\n";
inline const std::string NoProcessMessage =
    "Velmorine header: Couldn't find process \"Launcher.exe\"!\n";
inline const std::string CorruptedMessage = "Velmorine header: Corrupted Velmorine DLL!\n";

// The engine's calls of a whole run, up to the start of the engine.
inline const std::string EngineCalls =
    "DLL_ver()\n"
    "RegProcedure(0)\n"
    "RegProcedure(1)\n"
    "RegProcedure(2)\n"
    "PleaseNoLogo()\n"
    "SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1)\n"
    "StartEngine()\n";

// A name of the program other than the game's own, as this system names
// programs.
#ifdef _WIN32
inline const std::string AnotherProgramName = "Gallery.exe";
#else
inline const std::string AnotherProgramName = "Gallery.bin";
#endif

class GameFolderTest : public ::testing::Test {
  protected:
    // The program as fileName in the folder game, beside a stand-in engine
    // ("" for none, "<text>" for a file that is no library), named
    // Velmorine.dll; returns the program's path.
    std::string Place(const std::string& fileName, const std::string& engine) {
        std::filesystem::create_directories(dir / "game");
        CopyFile(LAUNCHER_PATH, dir / ("game/" + fileName));
        if (engine == "<text>") {
            WriteFile(dir / "game/Velmorine.dll", "not a library\n");
        } else if (!engine.empty()) {
            CopyFile(StandInEngine(engine), dir / "game/Velmorine.dll");
        }
        return dir / ("game/" + fileName);
    }
    GameRun Run(const std::string& program) { return RunGame(program, dir / "game", Log()); }
    std::string Log() const { return dir / "engine.log"; }
    std::string Logged() const { return ReadFile(Log()); }

    TempDir dir;
};
