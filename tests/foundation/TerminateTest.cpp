// Terminating processes by executable name, against processes that the test
// starts itself under names of its own: copies of the game, which have the
// engine library loaded, and strangers that only carry the name. No other
// process is ever signalled: every name is unique to this test run.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// A copy of the waiting program (WaitingProgram.cpp) under a file name of
// the test's, alone in a folder of its own, kept running until the test ends
// unless the code under test ends it first. A copy of the game has a
// stand-in engine loaded, placed in its folder under the given relative
// name; a stranger has no library.
class WaitingProcess {
  public:
    struct Options {
        std::string library;  // empty: a stranger
        int userId = -1;      // run as that user instead of ours (we are root then)
    };
    WaitingProcess(const std::string& folder, const std::string& name, const Options& options)
        : folder_(folder) {
        std::filesystem::create_directories(folder);
        // Whoever runs it notes its state here.
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        const std::string file = folder + "/" + name;
        CopyFile(WAITING_PROGRAM_PATH, file);
        std::filesystem::permissions(file, std::filesystem::perms(0755));
        std::string library;
        if (!options.library.empty()) {
            library = folder + "/" + options.library;
            std::filesystem::create_directories(std::filesystem::path(library).parent_path());
            CopyFile(TestEnginePath("complete.so"), library);
        }
        pid_ = fork();
        if (pid_ == 0) {
            if (options.userId >= 0 && (setgid(static_cast<gid_t>(options.userId)) != 0 ||
                                        setuid(static_cast<uid_t>(options.userId)) != 0)) {
                _exit(126);
            }
            execl(file.c_str(), file.c_str(), folder.c_str(),
                  library.empty() ? nullptr : library.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        WaitUntilReady();
    }
    WaitingProcess(const std::string& folder, const std::string& name)
        : WaitingProcess(folder, name, Options{"Velmorine.dll"}) {}
    ~WaitingProcess() {
        if (Running()) {
            kill(pid_, SIGKILL);
        }
        waitpid(pid_, nullptr, 0);
    }
    WaitingProcess(const WaitingProcess&) = delete;
    WaitingProcess& operator=(const WaitingProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Still running; a process that has ended is collected here.
    bool Running() {
        if (ended_) {
            return false;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            status_ = status;
        }
        return !ended_;
    }

    // Waits for the end of a process that was just terminated: at once as a
    // rule, within seconds on a loaded machine.
    bool WasKilled() {
        WaitForTheEnd();
        return ended_ && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }

    // Asks a process that is still running to save its work and end; true
    // when it did.
    bool FinishesItsWork() {
        if (!Running()) {
            return false;
        }
        WriteFile(folder_ + "/finish", "");
        WaitForTheEnd();
        return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0 &&
               ReadFile(folder_ + "/work") == "saved\n";
    }

  private:
    // Steps of 10 ms, 30 s in all at the least.
    static constexpr int kWaitSteps = 3000;

    void WaitForTheEnd() {
        for (int i = 0; i < kWaitSteps && Running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void WaitUntilReady() {
        for (int i = 0; i < kWaitSteps && Running(); ++i) {
            if (std::filesystem::exists(folder_ + "/ready")) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the waiting program did not get ready in " << folder_;
    }

    std::string folder_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// A name no other process has: short enough to be a whole process name.
std::string UniqueName(const std::string& tag) {
    static int counter = 0;
    return "gt" + std::to_string(getpid() % 100000) + tag + std::to_string(counter++);
}

class TerminateTest : public ::testing::Test {
  protected:
    // A folder of its own for each process.
    std::string Folder() { return dir / ("p" + std::to_string(folders_++)); }
    TempDir dir;

  private:
    int folders_ = 0;
};

TEST_F(TerminateTest, ABareNameEndsTheProcessAndReportsTrue) {
    std::string name = UniqueName("b");
    WaitingProcess process(Folder(), name);
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(process.WasKilled());
}

TEST_F(TerminateTest, AFullPathDoesNotMatchTheListedFileName) {
    std::string name = UniqueName("p");
    std::string folder = Folder();
    WaitingProcess process(folder, name);
    EXPECT_FALSE(TerminateProcessesByName((folder + "/" + name).c_str()));
    EXPECT_TRUE(process.Running());
}

TEST_F(TerminateTest, AsciiLettersMatchInEitherCase) {
    std::string name = UniqueName("case") + ".Exe";
    WaitingProcess process(Folder(), name);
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
        WaitingProcess process(Folder(), tag + s.lower);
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
    WaitingProcess first(Folder(), name);
    WaitingProcess second(Folder(), name);
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.WasKilled());
    EXPECT_TRUE(second.WasKilled());
}

TEST_F(TerminateTest, NoMatchReportsFalse) {
    std::string name = UniqueName("n");
    WaitingProcess other(Folder(), name + "x");
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(other.Running());
}

// Processes of one name, in the order in which they are listed: only those
// with the engine library loaded are copies of the game. The others go on
// and save their work, and a stranger after the last copy leaves the
// outcome of that copy's termination as it was.
TEST_F(TerminateTest, OnlyCopiesOfTheGameEndAmongProcessesOfTheName) {
    struct Case {
        const char* library;  // loaded from the process's folder; empty: none
        bool copy;
    };
    const Case cases[] = {
        {"", false},
        {"Velmorine.dll", true},
        {"VELMORINE.DLL", true},
        {"Velmorine.dll.so", false},
        {"Velmorine.dll/engine.so", false},
        {"OldVelmorine.dll", false},
        {"", false},
    };
    std::string name = UniqueName("s");
    std::vector<std::unique_ptr<WaitingProcess>> processes;
    for (const Case& c : cases) {
        processes.push_back(
            std::make_unique<WaitingProcess>(Folder(), name, WaitingProcess::Options{c.library}));
    }
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("library \"") + cases[i].library + "\"");
        if (cases[i].copy) {
            EXPECT_TRUE(processes[i]->WasKilled());
        } else {
            EXPECT_TRUE(processes[i]->FinishesItsWork());
        }
    }
}

TEST_F(TerminateTest, StrangersAloneAreNoMatch) {
    std::string name = UniqueName("a");
    WaitingProcess first(Folder(), name, {});
    WaitingProcess second(Folder(), name, {});
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.FinishesItsWork());
    EXPECT_TRUE(second.FinishesItsWork());
}

TEST_F(TerminateTest, AnEmptyNameEndsNothingAndReleasesSilently) {
    WaitingProcess process(Folder(), UniqueName("e"));
    CopyFile(TestEnginePath("complete.so"), dir / "engine.so");
    EngineLibrary = dlopen((dir / "engine.so").c_str(), RTLD_NOW);
    ASSERT_NE(EngineLibrary, nullptr);
    StderrCapture errors;
    FreeEngineLibrary("");
    EXPECT_EQ(errors.Text(), "");
    EXPECT_TRUE(process.Running());
    EngineLibrary = nullptr;
}

// The program's own process is a copy of the game whatever it has loaded:
// without an engine it still ends itself under its own name, exit code 0. It
// runs in a process-id namespace of its own, whose process list holds it
// alone.
TEST(TerminateOwnProcess, ItEndsItselfWithoutTheEngineLoaded) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, for a process-id namespace";
    }
    const std::string ownName = std::filesystem::read_symlink("/proc/self/exe").filename();
    pid_t outer = fork();
    if (outer == 0) {
        if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
            _exit(120);
        }
        pid_t inner = fork();
        if (inner == 0) {
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                _exit(121);
            }
            if (ReadFile("/proc/self/maps").find("/Velmorine.dll") != std::string::npos) {
                _exit(122);  // an engine of that name is loaded after all
            }
            TerminateProcessesByName(ownName.c_str());
            _exit(1);
        }
        int status = 0;
        waitpid(inner, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    int status = 0;
    waitpid(outer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it did not end itself";
}

// The code under test run in a process of an unprivileged user.
class UnprivilegedTerminateTest : public TerminateTest {
  protected:
    static constexpr int Nobody = 65534;

    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root, to run processes as two different users";
        }
    }

    // Copies of the game of that name, as the unprivileged user, then one
    // of ours (root's), which comes last in the process list.
    void StartCopies(const std::string& name) {
        for (int i = 0; i < 2; ++i) {
            theirs.push_back(std::make_unique<WaitingProcess>(
                Folder(), name, WaitingProcess::Options{"Velmorine.dll", Nobody}));
        }
        // The list is in the order of process identifiers: start ours again
        // if the identifiers wrapped.
        for (int attempt = 0; attempt < 5 && ours == nullptr; ++attempt) {
            ours = std::make_unique<WaitingProcess>(Folder(), name);
            for (const auto& process : theirs) {
                if (ours->pid() < process->pid()) {
                    ours.reset();
                    break;
                }
            }
        }
        ASSERT_NE(ours, nullptr);
    }

    struct Outcome {
        bool released = false;  // the library was released without failure
        std::string errors;
    };

    // FreeEngineLibrary(name) in a process of the unprivileged user, who may
    // signal only processes of its own. With mayReadEveryProcess it keeps the
    // one capability of reading every process's memory maps.
    Outcome FreeAsUnprivilegedUser(const std::string& name, bool mayReadEveryProcess) {
        CopyFile(TestEnginePath("complete.so"), dir / "engine.so");
        void* library = dlopen((dir / "engine.so").c_str(), RTLD_NOW);
        EXPECT_NE(library, nullptr);
        int errorPipe[2];
        EXPECT_EQ(pipe(errorPipe), 0);
        pid_t caller = fork();
        if (caller == 0) {
            dup2(errorPipe[1], STDERR_FILENO);
            if (!BecomeUnprivileged(mayReadEveryProcess)) {
                _exit(126);
            }
            EngineLibrary = library;
            FreeEngineLibrary(name.c_str());
            _exit(EngineLibrary == library ? 0 : 1);
        }
        close(errorPipe[1]);
        int status = 0;
        waitpid(caller, &status, 0);
        Outcome outcome;
        char buffer[512];
        for (ssize_t n; (n = read(errorPipe[0], buffer, sizeof buffer)) > 0;) {
            outcome.errors.append(buffer, static_cast<size_t>(n));
        }
        close(errorPipe[0]);
        dlclose(library);
        outcome.released = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return outcome;
    }

    std::vector<std::unique_ptr<WaitingProcess>> theirs;
    std::unique_ptr<WaitingProcess> ours;

  private:
    static bool BecomeUnprivileged(bool mayReadEveryProcess) {
        if (prctl(PR_SET_KEEPCAPS, mayReadEveryProcess ? 1 : 0) != 0 || setgid(Nobody) != 0 ||
            setuid(Nobody) != 0) {
            return false;
        }
        if (!mayReadEveryProcess) {
            return true;
        }
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct capabilities[_LINUX_CAPABILITY_U32S_3] = {};
        capabilities[0].effective = capabilities[0].permitted = 1u << CAP_SYS_PTRACE;
        return syscall(SYS_capset, &header, capabilities) == 0;
    }
};

// Several copies where the last one cannot be ended: the earlier ones end,
// and still the outcome is a failure, so the not-found message shows. The
// last copy is ours, which the unprivileged user may read but not signal.
TEST_F(UnprivilegedTerminateTest, OnlyTheLastOutcomeCounts) {
    std::string name = UniqueName("l");
    StartCopies(name);
    if (HasFailure()) {
        return;
    }
    Outcome outcome = FreeAsUnprivilegedUser(name, true);
    EXPECT_TRUE(outcome.released);
    EXPECT_EQ(outcome.errors, "Velmorine header: Couldn't find process \"" + name + "\"!\n");
    for (const auto& process : theirs) {
        EXPECT_TRUE(process->WasKilled());
    }
    EXPECT_TRUE(ours->Running());
}

// A process of the name whose memory maps the caller may not read is no
// copy that it knows of: it is left alone, and the outcome is that of the
// last copy it did end.
TEST_F(UnprivilegedTerminateTest, AProcessWhoseModulesCannotBeReadIsLeftAlone) {
    std::string name = UniqueName("r");
    StartCopies(name);
    if (HasFailure()) {
        return;
    }
    Outcome outcome = FreeAsUnprivilegedUser(name, false);
    EXPECT_TRUE(outcome.released);
    EXPECT_EQ(outcome.errors, "");
    for (const auto& process : theirs) {
        EXPECT_TRUE(process->WasKilled());
    }
    EXPECT_TRUE(ours->FinishesItsWork());
}

}  // namespace
