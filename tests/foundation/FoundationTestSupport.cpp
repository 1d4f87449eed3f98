/*
 * Captures standard error inside the test process and runs child processes under a time limit.
 * StderrCapture puts a temporary file in place of descriptor 2 until it is destroyed. ChildRun
 * forks in its constructor, collects the child's standard error through a pipe that never blocks,
 * and Finish polls until the child ends or its time is up.
 */
#include "tests/foundation/FoundationTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

StderrCapture::StderrCapture() {
    char name[] = "/tmp/gallery-stderr-XXXXXX";
    file_ = mkstemp(name);
    // The open descriptor keeps the file alive without its name, so nothing is left in /tmp even
    // if the test crashes.
    unlink(name);
    // Text still buffered from before must go to the old target, or it would show up in the
    // capture.
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
}

std::string StderrCapture::Text() {
    fflush(stderr);
    std::string text;
    char buffer[4096];
    off_t at = 0;
    ssize_t n;
    // pread leaves the file offset alone. Descriptor 2 shares that offset, so moving it would make
    // later output overwrite or skip text.
    while ((n = pread(file_, buffer, sizeof buffer, at)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

ChildRun::ChildRun(const ProcessStart& start) : timeoutSeconds_(start.timeoutSeconds) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        environment.emplace_back(*e);
    }
    environment.insert(environment.end(), start.environment.begin(), start.environment.end());
    std::vector<char*> argv;
    for (const std::string& a : start.argv) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        if (!start.workingDirectory.empty() && chdir(start.workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // As long as the parent held a write end, read would never report the end of the pipe.
    close(fds[1]);
    errorPipe_ = fds[0];
    fcntl(errorPipe_, F_SETFL, O_NONBLOCK);
}

ChildRun::~ChildRun() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (errorPipe_ >= 0) {
        close(errorPipe_);
    }
}

// Reads until the pipe is empty or closed. With wait it polls in steps of 100 ms and returns only
// at the end of the pipe or on an error.
void ChildRun::Drain(bool wait) {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(errorPipe_, buffer, sizeof buffer);
        if (n > 0) {
            error_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EAGAIN && wait) {
            pollfd item{errorPipe_, POLLIN, 0};
            poll(&item, 1, 100);
            continue;
        }
        return;
    }
}

std::string ChildRun::ErrorTextSoFar() {
    Drain(false);
    return error_;
}

ProcessRun ChildRun::Finish() {
    ProcessRun run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    int status = 0;
    for (;;) {
        // Emptying the pipe on each round keeps a child that writes a lot from blocking on a full
        // pipe and never ending.
        Drain(false);
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child has been reaped and its id may be used again, so the destructor must not kill it.
    pid_ = -1;
    // The write end may still be open in a grandchild that outlived the child.
    Drain(false);
    // A child killed by SIGKILL, signal 9, gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.errorText = error_;
    return run;
}

ProcessRun RunProcess(const ProcessStart& start) {
    return ChildRun(start).Finish();
}

std::string TestEnginePath(const std::string& fileName) {
    return std::string(TEST_ENGINES_DIR) + "/" + fileName;
}
