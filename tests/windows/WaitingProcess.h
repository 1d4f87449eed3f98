// The waiting program of the termination tests, started on Windows.
#pragma once

#include <memory>
#include <string>

#include "tests/windows/WindowsTestSupport.h"

// A copy of the waiting program (tests/foundation/WaitingProgram.cpp) under
// a file name of the test's, alone in a folder of its own, kept running until
// the test ends unless the code under test ends it first. A copy of the game
// has a stand-in engine loaded, placed in its folder under the given
// relative name; a stranger (library "") has no library.
class WaitingProcess {
  public:
    WaitingProcess(const std::string& folder, const std::string& name,
                   const std::string& library = "Velmorine.dll");
    bool Running() const { return process_->Running(); }
    bool Ended() const { return process_->Ended(); }
    // Asks a process that is still running to save its work and end; true
    // when it did.
    bool FinishesItsWork() const;

  private:
    std::string folder_;
    std::unique_ptr<StartedProcess> process_;
};
