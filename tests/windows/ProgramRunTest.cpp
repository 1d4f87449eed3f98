// The whole program on Windows as a process, against the stand-in engine
// DLLs, which note each engine call in a log. Under its own name the program
// ends every copy of the game named Launcher.exe that this session shows:
// only its own, since every test run under wine has a session of its own,
// unless a test starts another.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/windows/WaitingProcess.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

const std::string NotFoundMessage =
    "Velmorine header: Velmorine DLL (\"Velmorine.dll\") not found!\n";
const std::string NotLoadableMessage =
    "Velmorine header: Couldn't load Velmorine DLL for unknown reason!\n";
const std::string CorruptedMessage = "Velmorine header: Corrupted Velmorine DLL!\n";
const std::string NoProcessMessage = "Velmorine header: Couldn't find process \"Launcher.exe\"!\n";

const std::string EngineCalls =
    "DLL_ver()\n"
    "RegProcedure(0)\n"
    "RegProcedure(1)\n"
    "RegProcedure(2)\n"
    "PleaseNoLogo()\n"
    "SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1)\n"
    "StartEngine()\n";

class WindowsProgramRunTest : public ::testing::Test {
  protected:
    std::string Place(const std::string& fileName, const std::string& engine) {
        std::filesystem::create_directories(dir / "game");
        CopyFile(LAUNCHER_PATH, dir / ("game/" + fileName));
        if (engine == "<text>") {
            WriteFile(dir / "game/Velmorine.dll", "not a library\n");
        } else if (!engine.empty()) {
            CopyFile(TestEnginePath(engine), dir / "game/Velmorine.dll");
        }
        return dir / ("game/" + fileName);
    }
    ProgramRun Run(const std::string& program) {
        ProgramStart start;
        start.program = program;
        start.workingDirectory = dir / "game";
        start.environment = {{"GALLERY_TEST_ENGINE_LOG", dir / "engine.log"}};
        return RunProgram(start);
    }
    std::string Logged() const { return ReadFile(dir / "engine.log"); }
    TempDir dir;
};

TEST_F(WindowsProgramRunTest, UnderItsOwnNameItRunsTheEngineAndEndsItselfSilently) {
    ProgramRun run = Run(Place("Launcher.exe", "complete.dll"));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.errorText, "");
    // It ended inside its own termination: the library was never released.
    EXPECT_EQ(Logged(), EngineCalls);
}

TEST_F(WindowsProgramRunTest, UnderAnotherNameItShowsThatNoLauncherRunsAndReleases) {
    ProgramRun run = Run(Place("Gallery.exe", "complete.dll"));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.errorText, NoProcessMessage);
    EXPECT_EQ(Logged(), EngineCalls + "unloaded\n");
}

TEST_F(WindowsProgramRunTest, EachMissingOrRefusedLibraryIsOneMessageAndNoEngineCall) {
    struct Case {
        std::string engine;
        std::string message;
    };
    const Case cases[] = {
        {"", NotFoundMessage},
        {"<text>", NotLoadableMessage},
        {"no-version.dll", CorruptedMessage},
        {"version-zero.dll", CorruptedMessage},
        {"without-StartEngine.dll", CorruptedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine.empty() ? "no library" : c.engine);
        std::filesystem::remove_all(dir / "game");
        std::filesystem::remove(dir / "engine.log");
        ProgramRun run = Run(Place("Launcher.exe", c.engine));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.errorText, c.message);
        EXPECT_EQ(Logged().find("RegProcedure"), std::string::npos) << Logged();
    }
}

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
        std::filesystem::remove(dir / "engine.log");
        WaitingProcess other(dir / "other", "Launcher.exe", {c.library});
        ProgramRun run = Run(Place(c.programName, "complete.dll"));
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0u);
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
