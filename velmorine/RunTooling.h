// The tooling of one engine run: scripted input, frame captures and the
// statistics line, as the environment switches ask for them.
#pragma once

#include <cstdint>
#include <memory>

#include "velmorine/Backend.h"
#include "velmorine/core/InputScript.h"
#include "velmorine/core/ToolingConfig.h"

namespace velmorine {

class RunTooling {
  public:
    // `startMs` is the wall clock when StartEngine was called; the script's
    // pads, when it has pad lines, are the open backend's.
    RunTooling(const ToolingConfig& config, double startMs, Backend& backend);

    void ApplyInput(uint64_t frame, InputState& input) { script_.Apply(frame, input); }
    // The script's pad changes of `frame`, before the devices are read.
    void DrivePads(uint64_t frame);
    // Before the frame is presented.
    void CaptureIfAsked(uint64_t frame, Backend& backend);
    // Each step made, at `nowMs` after it ended; `shown` when it was
    // presented (a turn that catches up presents only its last step).
    void StepMade(double nowMs, bool shown);
    // The clock stood still for `ms` (a message open, a hidden page): that
    // time is no step's, and the frame rate leaves it out.
    void ClockHeld(double ms);
    // Writes the statistics line, when asked for.
    void Finish();

  private:
    const ToolingConfig& config_;
    InputScript script_;
    std::unique_ptr<ScriptedPads> pads_;  // when the script has pad lines
    double startMs_ = 0;
    double firstStepMs_ = -1;
    double lastStepMs_ = -1;
    double firstPresentMs_ = -1;
    double lastPresentMs_ = -1;
    double longestFrameMs_ = 0;  // between two presents
    double heldMs_ = 0;          // the clock stood still, since the first step
    uint64_t steps_ = 0;
    uint64_t presented_ = 0;
};

}  // namespace velmorine
