// The whole program on Windows as a process beside another process of the
// game's name (the cases both systems share are in
// tests/foundation/ProgramRunTest.cpp). Under its own name the program ends
// every copy of the game named Launcher.exe that this session shows: only
// its own, since every test run under wine has a session of its own, unless
// a test starts another.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/foundation/GameFolderTest.h"
#include "tests/windows/WaitingProcess.h"

namespace {

using WindowsProgramRunTest = GameFolderTest;

// Another process named Launcher.exe, started before the game (so listed
// before it): a second copy of the game, with the engine loaded, ends with
// the game; a stranger that merely carries the name goes on to save its
// work, and the game ends as without it.
TEST_F(WindowsProgramRunTest, AnotherLauncherExeEndsOnlyWhenItIsACopyOfTheGame) {
    struct Case {
        const char* what;
        std::string library;  // of the other process; "" for a stranger
        std::string programName;
        std::string errorText;
        std::string logged;
    };
    const Case cases[] = {
        {"a second copy", "Velmorine.dll", "Launcher.exe", "", EngineCalls},
        {"a stranger", "", "Launcher.exe", "", EngineCalls},
        {"a stranger beside a renamed copy", "", "Gallery.exe", NoProcessMessage,
         EngineCalls + "unloaded\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "game");
        std::filesystem::remove_all(dir / "other");
        std::filesystem::remove(Log());
        WaitingProcess other(dir / "other", "Launcher.exe", {c.library});
        GameRun run = Run(Place(c.programName, "complete"));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errorText, c.errorText);
        EXPECT_EQ(Logged(), c.logged);
        if (c.library.empty()) {
            EXPECT_TRUE(other.FinishesItsWork());
        } else {
            EXPECT_TRUE(other.WasKilled());
        }
    }
}

}  // namespace
