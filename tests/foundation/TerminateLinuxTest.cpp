// Terminating processes by name, what only Linux shows: letters beyond a to
// z in file names, the program's own process in a namespace of its own, and
// callers that may not signal or read every process.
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

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ProgramEnd.h"
#include "engine/Velmorine_header.h"
#include "tests/foundation/TerminateFixture.h"

namespace {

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
