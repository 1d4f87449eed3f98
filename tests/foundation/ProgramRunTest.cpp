// The whole program as a process, on Linux and on Windows, against the
// stand-in engine libraries, which note each engine call in a log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/foundation/GameFolderTest.h"

namespace {

using ProgramRunTest = GameFolderTest;

TEST_F(ProgramRunTest, UnderItsOwnNameItRunsTheEngineAndEndsItselfSilently) {
    GameRun run = Run(Place("Launcher.exe", "complete"));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorText, "");
    // It ended inside its own termination: the library was never released.
    EXPECT_EQ(Logged(), EngineCalls);
}

TEST_F(ProgramRunTest, UnderAnotherNameItShowsThatNoLauncherRunsAndReleases) {
    GameRun run = Run(Place(AnotherProgramName, "complete"));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorText, NoProcessMessage);
    EXPECT_EQ(Logged(), EngineCalls + "unloaded\n");
}

TEST_F(ProgramRunTest, EachMissingOrRefusedLibraryIsOneMessageAndNoEngineCall) {
    struct Case {
        std::string engine;
        std::string message;
    };
    const Case cases[] = {
        {"", NotFoundMessage},
        {"<text>", NotLoadableMessage},
        {"no-version", CorruptedMessage},
        {"version-zero", CorruptedMessage},
        {"without-StartEngine", CorruptedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine.empty() ? "no library" : c.engine);
        std::filesystem::remove_all(dir / "game");
        std::filesystem::remove(Log());
        GameRun run = Run(Place("Launcher.exe", c.engine));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errorText, c.message);
        EXPECT_EQ(Logged().find("RegProcedure"), std::string::npos) << Logged();
    }
}

}  // namespace
