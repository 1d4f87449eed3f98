/*
 * Feeds an input script to a run, saves chosen frames as PNG files and times the steps for one
 * line of statistics. The constructor reads the script and gets its pads; StepMade and ClockHeld
 * then keep the time stamps and counts from which Finish works out its figures. A time stamp of -1
 * means that the event has not happened yet. Trouble with a file is told on standard error and
 * does not stop the run.
 */
#include "velmorine/RunTooling.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "velmorine/core/FileAccess.h"
#include "velmorine/core/PngWriter.h"

namespace velmorine {

// Keeps a reference to `config`, which must outlive this object. Without a readable script, pads_
// stays null and DrivePads does nothing.
RunTooling::RunTooling(const ToolingConfig& config, double startMs, Backend& backend)
    : config_(config), startMs_(startMs) {
    if (config.inputScript.empty()) {
        return;
    }
    const auto bytes = ReadWholeFile(config.inputScript);
    if (!bytes) {
        std::fprintf(stderr, "Velmorine: cannot read the input script %s\n",
                     config.inputScript.c_str());
        return;
    }
    std::string error;
    const std::string text(bytes->begin(), bytes->end());
    if (!script_.Parse(text, &error)) {
        std::fprintf(stderr, "Velmorine: input script %s, %s; no scripted input\n",
                     config.inputScript.c_str(), error.c_str());
    }
    if (script_.HasPads()) {
        pads_ = backend.MakeScriptedPads();
    }
}

void RunTooling::DrivePads(uint64_t frame) {
    if (pads_) {
        script_.ApplyPads(frame, *pads_);
    }
}

// Frame 12 goes to frame-12.png in the capture folder, which is not created here. No PNG is
// written when the frame cannot be read back.
void RunTooling::CaptureIfAsked(uint64_t frame, Backend& backend) {
    if (config_.captureFrames.count(frame) == 0) {
        return;
    }
    const std::string path =
        NativePath(config_.captureDir) + "/frame-" + std::to_string(frame) + ".png";
    Image image;
    if (!backend.ReadFrame(image) || !WritePng(path, image)) {
        std::fprintf(stderr, "Velmorine: cannot capture frame %llu to %s\n",
                     static_cast<unsigned long long>(frame), path.c_str());
    }
}

// Steps at 100, 116 and 132 ms with the middle one not shown count as three steps and two
// presents, and the longest frame is 32 ms.
void RunTooling::StepMade(double nowMs, bool shown) {
    if (firstStepMs_ < 0) {
        firstStepMs_ = nowMs;
    }
    lastStepMs_ = nowMs;
    ++steps_;
    if (!shown) {
        return;
    }
    if (firstPresentMs_ < 0) {
        firstPresentMs_ = nowMs;
    } else {
        longestFrameMs_ = std::max(longestFrameMs_, nowMs - lastPresentMs_);
    }
    lastPresentMs_ = nowMs;
    ++presented_;
}

void RunTooling::ClockHeld(double ms) {
    if (firstStepMs_ < 0) {
        return;  // before the first frame: the time to it
    }
    // Moving the last present forward takes the pause out of the next gap: presented at 1000, held
    // for 500, presented at 1516 gives a frame of 16 ms. Before any present there is no gap to
    // correct.
    if (lastPresentMs_ >= 0) {
        lastPresentMs_ += ms;
    }
    heldMs_ += ms;
}

void RunTooling::Finish() {
    if (config_.statsFile.empty()) {
        return;
    }
    std::ofstream file(FilePath(config_.statsFile));
    if (!file) {
        std::fprintf(stderr, "Velmorine: cannot write the statistics to %s\n",
                     config_.statsFile.c_str());
        return;
    }
    const double firstFrameMs = firstPresentMs_ < 0 ? 0 : firstPresentMs_ - startMs_;
    // The frames are the game's steps, shown or not: the rate is theirs,
    // over the time the clock ran from the first to the last.
    const double span = lastStepMs_ - firstStepMs_ - heldMs_;
    // Steps are counted as intervals: 61 steps over a span of 1000 ms give 60.0. With a single
    // step, or no time between them, the rate is given as 0 and nothing is divided by zero.
    const double fps = steps_ > 1 && span > 0 ? double(steps_ - 1) * 1000.0 / span : 0;
    char line[192];
    std::snprintf(line, sizeof line,
                  "first_frame_ms=%.3f fps=%.1f frames=%llu longest_frame_ms=%.3f shown=%llu\n",
                  firstFrameMs, fps, static_cast<unsigned long long>(steps_), longestFrameMs_,
                  static_cast<unsigned long long>(presented_));
    file << line;
}

}  // namespace velmorine
