// The whole program as a process on Linux, what only Linux shows: the order
// of settings and library, where each is looked for, and other processes of
// the game's name. Every run is inside a process-id namespace of its own,
// where the program sees no process but its own (and those the run starts):
// ending under the name Launcher.exe ends the copies of the game of that
// name in sight that are listed before it, and no other process of that
// name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/foundation/GameFolderTest.h"

namespace {

// A game folder of its own: the program under a given file name, and the
// engine's log.
class LinuxProgramRunTest : public ::testing::Test {
  protected:
    std::string PlaceProgram(const std::string& fileName, const std::string& folder) {
        std::filesystem::create_directories(folder);
        std::string program = folder + "/" + fileName;
        CopyFile(LAUNCHER_PATH, program);
        return program;
    }
    void PlaceEngine(const std::string& engine, const std::string& folder) {
        CopyFile(TestEnginePath(engine), folder + "/Velmorine.dll");
    }
    ProcessStart InNamespace(const std::string& program, const std::string& workingDirectory) {
        ProcessStart start;
        start.argv = {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc", program};
        start.workingDirectory = workingDirectory;
        start.environment = {"GALLERY_TEST_ENGINE_LOG=" + Log()};
        start.timeoutSeconds = 20;
        return start;
    }
    std::string Log() const { return dir / "engine.log"; }
    std::string Logged() const { return ReadFile(Log()); }

    TempDir dir;
};

// Opens the write end of a fifo once a reader has it open; false after the
// timeout.
bool OpenOnceRead(const std::string& fifo, int& fd) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(LinuxProgramRunTest, WithoutTheLibraryTheSettingsAreReadFirst) {
    std::string program = PlaceProgram("Launcher.exe", dir / "game");
    // The settings file is a fifo: the program's read waits for the test.
    ASSERT_EQ(mkfifo((dir / "game/setup.ini").c_str(), 0644), 0);
    ChildRun child(InNamespace(program, dir / "game"));
    int fd = -1;
    ASSERT_TRUE(OpenOnceRead(dir / "game/setup.ini", fd)) << "setup.ini was never opened";
    // Had the library been looked for first, its message would be out by now.
    EXPECT_EQ(child.ErrorTextSoFar(), "");
    const std::string settings = "[main]\nsound=0\n";
    EXPECT_EQ(write(fd, settings.data(), settings.size()), static_cast<ssize_t>(settings.size()));
    close(fd);
    ProcessRun run = child.Finish();
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorText, NotFoundMessage);
}

TEST_F(LinuxProgramRunTest, SetupIniBesideTheProgramIsNotRead) {
    std::string program = PlaceProgram("Launcher.exe", dir / "game");
    // Reading it would wait for a writer that never comes.
    ASSERT_EQ(mkfifo((dir / "game/setup.ini").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "elsewhere");
    ProcessRun run = RunProcess(InNamespace(program, dir / "elsewhere"));
    EXPECT_FALSE(run.timedOut) << "the program read setup.ini beside itself";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorText, NotFoundMessage);
}

TEST_F(LinuxProgramRunTest, TheLibraryMustBeInTheWorkingDirectoryAndLoadsFromBesideTheProgram) {
    // Only beside the program: the file test looks in the working directory.
    std::string program = PlaceProgram("Launcher.exe", dir / "game");
    PlaceEngine("complete.so", dir / "game");
    std::filesystem::create_directory(dir / "elsewhere");
    ProcessRun run = RunProcess(InNamespace(program, dir / "elsewhere"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorText, NotFoundMessage);
    EXPECT_EQ(Logged(), "");

    // In both places: the loader takes the one beside the program first, so
    // a file in the working directory that is no library does no harm.
    WriteFile(dir / "elsewhere/Velmorine.dll", "not a library\n");
    run = RunProcess(InNamespace(program, dir / "elsewhere"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorText, "");
    EXPECT_EQ(Logged(), EngineCalls);
}

// Copies of the game around the one that ends, in the process list's order
// (of process ids: here, of their starts). The walk ends the program at its
// own entry: the copy listed before it ends too, the one listed after it
// goes on running, and ends as usual when its own game is over.
TEST_F(LinuxProgramRunTest, AnEarlierCopyEndsTooAndALaterOneGoesOnRunning) {
    PlaceProgram("Launcher.exe", dir / "game");
    PlaceEngine("complete.so", dir / "game");
    // Inside the namespace, each copy is started once the one before has
    // reached StartEngine, where it waits for its file "<name>.go". The
    // shell's own reports go nowhere; only its last line is kept.
    const std::string script =
        "exec 3>&2 2>/dev/null\n"
        "start() {\n"
        "  GALLERY_TEST_ENGINE_HOLD_UNTIL=$1.go GALLERY_TEST_ENGINE_LOG=$1.log ./Launcher.exe &\n"
        "  n=0\n"
        "  until grep -q StartEngine $1.log; do\n"
        "    n=$((n+1)); [ $n -gt 300 ] && exit 3; sleep 0.05\n"
        "  done\n"
        "}\n"
        "start earlier; earlier=$!\n"
        "start ending; ending=$!\n"
        "start later; later=$!\n"
        ": >ending.go; wait $ending; ending=$?\n"
        ": >earlier.go; wait $earlier; earlier=$?\n"
        ": >later.go; wait $later; later=$?\n"
        "echo \"earlier=$earlier ending=$ending later=$later\" >&3\n";
    ProcessStart start;
    start.argv = {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc", "/bin/sh", "-c", script};
    start.workingDirectory = dir / "game";
    start.timeoutSeconds = 30;
    ProcessRun run = RunProcess(start);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorText, "earlier=137 ending=0 later=0\n");
    for (const char* copy : {"earlier", "ending", "later"}) {
        EXPECT_EQ(ReadFile(dir / ("game/" + std::string(copy) + ".log")), EngineCalls) << copy;
    }
}

// A stranger that merely carries the name Launcher.exe, started before the
// game (so listed before it): the game ends as without it, and the stranger
// goes on to save its work. Under the game's own name the program ends
// itself silently; under another name it finds no copy of the game.
TEST_F(LinuxProgramRunTest, AStrangerNamedLauncherExeIsNoCopyOfTheGame) {
    struct Case {
        const char* programName;
        std::string errorText;
        std::string logged;
    };
    const Case cases[] = {
        {"Launcher.exe", "", EngineCalls},
        {"Gallery.bin", NoProcessMessage, EngineCalls + "unloaded\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programName);
        TempDir here;
        PlaceProgram(c.programName, here / "game");
        PlaceEngine("complete.so", here / "game");
        std::filesystem::create_directory(here / "stranger");
        CopyFile(WAITING_PROGRAM_PATH, here / "stranger/Launcher.exe");
        // The shell's own reports go nowhere; the game's go to the run's
        // standard error, the outcomes to a file.
        const std::string script =
            "exec 3>&2 2>/dev/null\n"
            "../stranger/Launcher.exe ../stranger &\n"
            "stranger=$!\n"
            "n=0\n"
            "until [ -e ../stranger/ready ]; do\n"
            "  n=$((n+1)); [ $n -gt 300 ] && exit 3; sleep 0.05\n"
            "done\n"
            "GALLERY_TEST_ENGINE_LOG=../engine.log ./" +
            std::string(c.programName) +
            " 2>&3\n"
            "game=$?\n"
            "touch ../stranger/finish\n"
            "wait $stranger\n"
            "echo \"game=$game stranger=$?\" > ../outcome\n";
        ProcessStart start;
        start.argv = {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc",
                      "/bin/sh",          "-c",    script};
        start.workingDirectory = here / "game";
        start.timeoutSeconds = 30;
        ProcessRun run = RunProcess(start);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errorText, c.errorText);
        EXPECT_EQ(ReadFile(here / "outcome"), "game=0 stranger=0\n");
        EXPECT_EQ(ReadFile(here / "stranger/work"), "saved\n");
        EXPECT_EQ(ReadFile(here / "engine.log"), c.logged);
    }
}

}  // namespace
