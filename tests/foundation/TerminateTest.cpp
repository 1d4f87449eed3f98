// Terminating processes by executable name, against processes that the test
// starts itself under names of its own. No other process is ever signalled:
// every name is unique to this test run.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/Velmorine_header.h"
#include "tests/foundation/FoundationTestSupport.h"

namespace {

struct MatchCase {
    const char* executableText;
    const char* name;
    bool matches;
};

const MatchCase MatchCases[] = {
    {"Launcher.exe", "Launcher.exe", true},
    {"LAUNCHER.EXE", "Launcher.exe", true},
    {"launcher.exe", "LAUNCHER.EXE", true},
    {"C:\\Games\\LAUNCHER.EXE", "Launcher.exe", true},
    {"C:LAUNCHER.EXE", "Launcher.exe", true},
    {"\\\\server\\share\\Launcher.exe", "launcher.exe", true},
    // only a backslash or a colon ends the path part, on every system
    {"/opt/gallery/Launcher.exe", "Launcher.exe", false},
    {"/opt/gallery/Launcher.exe", "/OPT/GALLERY/LAUNCHER.EXE", true},
    {"ksoftirqd/0", "0", false},
    {"C:\\Games\\Launcher.exe", "c:\\games\\launcher.exe", true},
    {"C:\\Games\\Launcher.exe", "D:\\Games\\Launcher.exe", false},
    {"C:\\Games\\Launcher.exe", "Games\\Launcher.exe", false},
    {"Launcher.exe", "C:\\Games\\Launcher.exe", false},
    {"Launcher.exe.bak", "Launcher.exe", false},
    {"MyLauncher.exe", "Launcher.exe", false},
    {"Launcher.ex", "Launcher.exe", false},
    {"Launcher.exe", "", false},
    {"C:\\Games\\", "", true},
    // only a to z fold: Cyrillic letters (UTF-8 and code page 1251) match
    // only in the same case
    {"\xD1\x81\xD0\xBE\xD0\xBD.exe", "\xD1\x81\xD0\xBE\xD0\xBD.EXE", true},
    {"\xD1\x81\xD0\xBE\xD0\xBD.exe", "\xD0\xA1\xD0\x9E\xD0\x9D.exe", false},
    {"\xF1\xEE\xED.exe", "\xF1\xEE\xED.EXE", true},
    {"\xF1\xEE\xED.exe", "\xD1\xCE\xCD.exe", false},
    {"\xE0.exe", "\xC0.exe", false},
};

TEST(TerminateProcessesByName, MatchesTheFileNamePartOrTheWholeText) {
    for (const MatchCase& c : MatchCases) {
        EXPECT_EQ(ExecutableTextMatches(c.executableText, c.name), c.matches)
            << "\"" << c.executableText << "\" against \"" << c.name << "\"";
    }
}

// A copy of sleep under a unique file name, kept running until the test
// ends (unless the code under test ends it first).
class NamedProcess {
  public:
    // userId: run as that user instead of ours (we are root then).
    NamedProcess(const std::string& file, int userId = -1) : file_(file) {
        CopyFile("/bin/sleep", file);
        std::filesystem::permissions(file, std::filesystem::perms(0755));
        pid_ = fork();
        if (pid_ == 0) {
            if (userId >= 0 && (setgid(static_cast<gid_t>(userId)) != 0 ||
                                setuid(static_cast<uid_t>(userId)) != 0)) {
                _exit(126);
            }
            execl(file.c_str(), file.c_str(), "600", static_cast<char*>(nullptr));
            _exit(127);
        }
        WaitUntilRunningTheFile();
    }
    ~NamedProcess() {
        if (Running()) {
            kill(pid_, SIGKILL);
        }
        waitpid(pid_, nullptr, 0);
    }
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Still running; a process that has ended is collected here.
    bool Running() {
        if (ended_) {
            return false;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
        return !ended_;
    }

    // Waits for the end of a process that was just terminated: at once as a
    // rule, within seconds on a loaded machine.
    bool WasKilled() {
        for (int i = 0; i < kWaitSteps && Running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ended_ && killed_;
    }

  private:
    // Steps of 10 ms, 30 s in all at the least.
    static constexpr int kWaitSteps = 3000;

    void WaitUntilRunningTheFile() {
        std::string link = "/proc/" + std::to_string(pid_) + "/exe";
        for (int i = 0; i < kWaitSteps; ++i) {
            std::error_code error;
            if (std::filesystem::read_symlink(link, error) == file_) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the copy of sleep did not start: " << file_;
    }

    std::string file_;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool killed_ = false;
};

// A name no other process has: short enough to be a whole process name.
std::string UniqueName(const std::string& tag) {
    static int counter = 0;
    return "gt" + std::to_string(getpid() % 100000) + tag + std::to_string(counter++);
}

class TerminateTest : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(TerminateTest, ABareNameEndsTheProcessAndReportsTrue) {
    std::string name = UniqueName("b");
    NamedProcess process(dir / name);
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(process.WasKilled());
}

TEST_F(TerminateTest, AFullPathDoesNotMatchTheListedFileName) {
    std::string name = UniqueName("p");
    NamedProcess process(dir / name);
    EXPECT_FALSE(TerminateProcessesByName((dir / name).c_str()));
    EXPECT_TRUE(process.Running());
}

TEST_F(TerminateTest, AsciiLettersMatchInEitherCase) {
    std::string name = UniqueName("case") + ".Exe";
    NamedProcess process(dir / name);
    std::string upper = name;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(TerminateProcessesByName(upper.c_str()));
    EXPECT_TRUE(process.WasKilled());
}

TEST_F(TerminateTest, OtherLettersMatchOnlyInTheSameCase) {
    struct Spelling {
        const char* lower;
        const char* upper;
    };
    const Spelling spellings[] = {
        {"\xD1\x81\xD0\xBE\xD0\xBD", "\xD0\xA1\xD0\x9E\xD0\x9D"},  // UTF-8
        {"\xF1\xEE\xED", "\xD1\xCE\xCD"},                          // code page 1251
    };
    for (const Spelling& s : spellings) {
        std::string tag = UniqueName("c");
        NamedProcess process(dir / (tag + s.lower));
        EXPECT_FALSE(TerminateProcessesByName((tag + s.upper).c_str()));
        EXPECT_TRUE(process.Running());
        std::string asciiUpper = tag;
        asciiUpper[0] = 'G';
        asciiUpper[1] = 'T';
        EXPECT_TRUE(TerminateProcessesByName((asciiUpper + s.lower).c_str()));
        EXPECT_TRUE(process.WasKilled());
    }
}

TEST_F(TerminateTest, EveryMatchingProcessEnds) {
    std::string name = UniqueName("m");
    std::filesystem::create_directory(dir / "a");
    std::filesystem::create_directory(dir / "b");
    NamedProcess first(dir / ("a/" + name));
    NamedProcess second(dir / ("b/" + name));
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.WasKilled());
    EXPECT_TRUE(second.WasKilled());
}

TEST_F(TerminateTest, NoMatchReportsFalse) {
    std::string name = UniqueName("n");
    NamedProcess other(dir / (name + "x"));
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(other.Running());
}

TEST_F(TerminateTest, AnEmptyNameEndsNothingAndReleasesSilently) {
    NamedProcess process(dir / UniqueName("e"));
    CopyFile(TestEnginePath("complete.so"), dir / "engine.so");
    EngineLibrary = dlopen((dir / "engine.so").c_str(), RTLD_NOW);
    ASSERT_NE(EngineLibrary, nullptr);
    StderrCapture errors;
    FreeEngineLibrary("");
    EXPECT_EQ(errors.Text(), "");
    EXPECT_TRUE(process.Running());
    EngineLibrary = nullptr;
}

// Several matches where the last one cannot be ended: the earlier ones end,
// and still the outcome is a failure, so the not-found message shows. The
// code under test runs as an unprivileged user, for whom the last process
// (ours, as root) is one it may not signal.
TEST_F(TerminateTest, OnlyTheLastOutcomeCounts) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run processes as two different users";
    }
    const int nobody = 65534;
    std::string name = UniqueName("l");
    for (const char* folder : {"a", "b", "c0", "c1", "c2", "c3", "c4"}) {
        std::filesystem::create_directory(dir / folder);
    }
    NamedProcess first(dir / ("a/" + name), nobody);
    NamedProcess second(dir / ("b/" + name), nobody);
    std::unique_ptr<NamedProcess> last;
    // The last match must come last in the process list, which is in the
    // order of process identifiers; start it again if the identifiers wrapped.
    for (int attempt = 0; attempt < 5; ++attempt) {
        last = std::make_unique<NamedProcess>(
            dir / std::string("c").append(std::to_string(attempt)).append("/").append(name));
        if (last->pid() > first.pid() && last->pid() > second.pid()) {
            break;
        }
        last.reset();
    }
    ASSERT_NE(last, nullptr);

    CopyFile(TestEnginePath("complete.so"), dir / "engine.so");
    void* library = dlopen((dir / "engine.so").c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr);
    int errorPipe[2];
    ASSERT_EQ(pipe(errorPipe), 0);
    pid_t caller = fork();
    if (caller == 0) {
        dup2(errorPipe[1], STDERR_FILENO);
        if (setgid(nobody) != 0 || setuid(nobody) != 0) {
            _exit(126);
        }
        EngineLibrary = library;
        FreeEngineLibrary(name.c_str());
        _exit(EngineLibrary == library ? 0 : 1);
    }
    close(errorPipe[1]);
    int status = 0;
    waitpid(caller, &status, 0);
    std::string errors;
    char buffer[512];
    for (ssize_t n; (n = read(errorPipe[0], buffer, sizeof buffer)) > 0;) {
        errors.append(buffer, static_cast<size_t>(n));
    }
    close(errorPipe[0]);
    dlclose(library);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "released without failure";
    EXPECT_EQ(errors, "Velmorine header: Couldn't find process \"" + name + "\"!\n");
    EXPECT_TRUE(first.WasKilled());
    EXPECT_TRUE(second.WasKilled());
    EXPECT_TRUE(last->Running());
}

}  // namespace
