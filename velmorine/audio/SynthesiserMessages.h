// What the synthesiser says. Its errors reach standard error as one line
// each; its warnings and notes are its own chatter and are dropped. While a
// SynthesiserErrors lives, the errors of its thread are kept for it instead,
// so that a failure can be told in one line with its file and reason.
#pragma once

#include <string>

namespace velmorine::audio {

// Routes the synthesiser's messages as above (for the whole process).
void RouteSynthesiserMessages();

class SynthesiserErrors {
  public:
    SynthesiserErrors();
    ~SynthesiserErrors();
    SynthesiserErrors(const SynthesiserErrors&) = delete;
    SynthesiserErrors& operator=(const SynthesiserErrors&) = delete;

    // The first error said on this thread since this was made, or `otherwise`.
    std::string First(const std::string& otherwise) const;

  private:
    std::string first_;
    // The enclosing one's, kept again when this one ends.
    std::string* outer_;
};

}  // namespace velmorine::audio
