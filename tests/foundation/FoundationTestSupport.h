// Small helpers of the foundation tests: temporary folders, files, standard
// error captured in-process, and child processes run to their end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder (readable by all), with
// everything in it removed at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& contents);
std::string ReadFile(const std::string& path);
void CopyFile(const std::string& from, const std::string& to);  // keeps the mode bits

// Changes the working directory for the lifetime of the object.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();

  private:
    std::string previous_;
};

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
