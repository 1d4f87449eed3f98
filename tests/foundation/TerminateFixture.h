// What the termination tests share on every system: names no other process
// has, and a folder of its own for each process they start.
#pragma once

#include <string>

#ifdef _WIN32
#include "tests/windows/WaitingProcess.h"
#else
#include "tests/foundation/WaitingProcess.h"
#endif

// A name no other process has, as a program's file name of this system:
// short enough to be a whole process name on Linux, with ".exe" on Windows.
inline std::string UniqueName(const std::string& tag) {
    static int counter = 0;
#ifdef _WIN32
    return "gt" + std::to_string(GetCurrentProcessId()) + tag + std::to_string(counter++) + ".exe";
#else
    return "gt" + std::to_string(getpid() % 100000) + tag + std::to_string(counter++);
#endif
}

class TerminateTest : public ::testing::Test {
  protected:
    // A folder of its own for each process.
    std::string Folder() { return dir / ("p" + std::to_string(folders_++)); }
    TempDir dir;

  private:
    int folders_ = 0;
};
