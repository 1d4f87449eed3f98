// The waiting program of the termination tests, started on Windows.
#pragma once

#include <memory>
#include <string>

#include "tests/windows/WindowsTestSupport.h"

// A copy of the waiting program (tests/foundation/WaitingProgram.cpp) under
// a file name of the test's, alone in a folder of its own, kept running until
// the test ends unless the code under test ends it first. A copy of the game
// has a stand-in engine loaded, placed in its folder under the given
// relative name; a stranger has no library. The same as the Linux one
// (tests/foundation/WaitingProcess.h) for the shared termination tests.
class WaitingProcess {
  public:
    struct Options {
        std::string library;  // empty: a stranger
    };
    WaitingProcess(const std::string& folder, const std::string& name, const Options& options);
    WaitingProcess(const std::string& folder, const std::string& name)
        : WaitingProcess(folder, name, Options{"Velmorine.dll"}) {}
    bool Running() const { return process_->Running(); }
    // Waits a little for the end of a process that was just terminated.
    bool WasKilled() const { return process_->Ended(); }
    // Asks a process that is still running to save its work and end; true
    // when it did.
    bool FinishesItsWork() const;

  private:
    std::string folder_;
    std::unique_ptr<StartedProcess> process_;
};
