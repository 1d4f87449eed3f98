// Helpers of the Windows tests: standard error captured in-process, and
// programs run to their end with their standard error kept.
#pragma once

#include <windows.h>
// The tests' own CopyFile (TestFiles.h), not the system's 8-bit one.
#undef CopyFile

#include <string>
#include <utility>
#include <vector>

#include "tests/foundation/TestFiles.h"

// Everything written to the process's standard error handle while it lives.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string Text() const;  // what was written so far

  private:
    TempDir dir_;
    HANDLE saved_ = nullptr;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

struct ProgramStart {
    std::string program;
    std::string workingDirectory;
    std::vector<std::pair<std::string, std::string>> environment;  // added to ours
    DWORD timeoutMilliseconds = 30000;
};

struct ProgramRun {
    DWORD exitCode = 0;
    bool timedOut = false;
    std::string errorText;
};

ProgramRun RunProgram(const ProgramStart& start);

// A running process, ended at the end of the object if still running.
class StartedProcess {
  public:
    // arguments: the command line after the program's quoted name.
    explicit StartedProcess(const std::string& program, const std::string& arguments = "");
    ~StartedProcess();
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;
    DWORD id() const { return info_.dwProcessId; }
    bool Running() const;
    // Waits a little for the end of a process that was just terminated.
    bool Ended(DWORD milliseconds = 10000) const;
    DWORD ExitCode() const;  // once it has ended

  private:
    PROCESS_INFORMATION info_{};
};

std::string TestEnginePath(const std::string& fileName);
