// The waiting program of the termination tests, started on Linux.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/foundation/FoundationTestSupport.h"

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
