// Keeps the messages that system libraries print on standard error by
// themselves (sound and display libraries, while they look for a device)
// from reaching the user, who gets the engine's one line instead. Standard
// error is muted from construction to destruction; the engine prints
// nothing of its own in between.
#pragma once

namespace velmorine {

class QuietStandardError {
  public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;  // where standard error went before
};

}  // namespace velmorine
