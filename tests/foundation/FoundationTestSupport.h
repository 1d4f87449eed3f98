// Small helpers of the foundation tests on Linux: standard error captured
// in-process and child processes run to their end (and, from TestFiles.h,
// temporary folders and files).
#pragma once

#include <sys/types.h>

#include "tests/foundation/TestFiles.h"

#include <string>
#include <vector>

// Everything written to standard error (file descriptor 2) while it lives.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture();
    std::string Text();  // what was written so far

  private:
    int saved_ = -1;
    int file_ = -1;
};

// A child process with its standard error read through a pipe.
struct ProcessRun {
    int exitCode = -1;  // 128 + signal number when a signal ended it
    bool timedOut = false;
    std::string errorText;
};

struct ProcessStart {
    std::vector<std::string> argv;
    std::string workingDirectory;
    std::vector<std::string> environment;  // NAME=value added to ours
    int timeoutSeconds = 30;
};

// Starts the process; the caller may act on it (for example through files)
// before Finish waits for its end. The child is killed after the timeout.
class ChildRun {
  public:
    explicit ChildRun(const ProcessStart& start);
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;
    std::string ErrorTextSoFar();  // what standard error held up to now
    ProcessRun Finish();

  private:
    pid_t pid_ = -1;
    int errorPipe_ = -1;
    int timeoutSeconds_;
    std::string error_;
    void Drain(bool wait);
};

ProcessRun RunProcess(const ProcessStart& start);

// Where the stand-in engine libraries are.
std::string TestEnginePath(const std::string& fileName);
