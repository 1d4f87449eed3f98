#include "velmorine/FrameLoop.h"

#include <cstdio>

#include "velmorine/RecordingBackend.h"
#include "velmorine/core/ProcessEnvironment.h"

#include "velmorine/core/DamagedFiles.h"

namespace velmorine {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
// A frame later than this behind its beat starts a new beat instead of
// rushing to catch up.
constexpr double kPacingSlackMs = 100.0;
// With vsync, a frame this close to its beat is on time.
constexpr double kVsyncToleranceMs = 4.0;

}  // namespace

FrameLoop& FrameLoop::Instance() {
    static FrameLoop loop;
    return loop;
}

void FrameLoop::Register(int32_t slot, Procedure procedure) {
    if (slot >= 0 && slot < int32_t(procedures_.size())) {
        procedures_[size_t(slot)] = procedure;
    }
}

bool FrameLoop::Start() {
    if (running_) {
        return false;
    }
    std::string warnings;
    config_ = ReadToolingConfig(EnvironmentValue, &warnings);
    if (!warnings.empty()) {
        std::fprintf(stderr, "Velmorine: %s", warnings.c_str());
    }
    if (init_.width != 640 || init_.height != 480) {
        std::fprintf(stderr, "Velmorine: the screen is always 640x480, not %dx%d\n", init_.width,
                     init_.height);
    }
    if (makeBackend_) {
        backend_ = makeBackend_(config_.headless);
    } else {
        backend_ = config_.headless ? MakeSdlHeadlessBackend() : MakeSdlWindowBackend();
    }
    if (!config_.drawRecording.empty()) {
        backend_ = MakeRecordingBackend(std::move(backend_), config_.drawRecording);
    }
    BackendOptions options;
    options.title = config_.title;
    options.windowWidth = config_.windowWidth;
    options.windowHeight = config_.windowHeight;
    options.fullscreen = init_.fullscreen;
    options.vsync = init_.vsync;
    std::string error;
    const double startMs = backend_->WallClockMs();
    if (!backend_->Open(options, &error)) {
        std::fprintf(stderr,
                     "Velmorine: %s; the engine does not run (VELMORINE_HEADLESS=1 runs it "
                     "without a window)\n",
                     error.c_str());
        backend_.reset();
        return false;
    }
    running_ = true;
    quitAsked_ = false;
    damagedFilesTold_ = false;
    heldSinceMs_ = -1;
    hidden_ = false;
    input_.Reset();
    padMapping_ = PadMapping();
    tooling_ = std::make_unique<RunTooling>(config_, startMs);

    if (!skipLogo_ && !config_.headless) {
        ShowLogo();
    }
    now_ = 0;
    if (!quitAsked_ && procedures_[kStartUpSlot] != nullptr) {
        procedures_[kStartUpSlot]();
    }
    // The first frame comes one frame's time after the start-up procedure.
    clockOrigin_ = backend_->WallClockMs() - kFrameMs;
    frame_ = 0;
    return true;
}

bool FrameLoop::Step() {
    if (!running_ || quitAsked_) {
        return false;
    }
    if (hidden_) {
        HoldClock();
        return true;  // a frame the browser asked for just before hiding
    }
    if (heldSinceMs_ >= 0) {
        if (backend_->MessageOpen()) {
            return true;  // no frame while the player reads the message
        }
        ResumeClock();
    }
    const uint64_t frame = ++frame_;
    now_ = config_.fixedStep ? double(frame) * kFrameMs : backend_->WallClockMs() - clockOrigin_;
    tooling_->DrivePads(frame);
    if (!backend_->PollEvents(input_)) {
        return false;  // the window was closed
    }
    tooling_->ApplyInput(frame, input_);
    padMapping_.Apply(backend_->ReadPads(), now_, input_);
    if (procedures_[kProcessSlot] != nullptr) {
        procedures_[kProcessSlot]();
    }
    timers_.RunDue(now_);
    backend_->ClearFrame();
    if (procedures_[kDrawSlot] != nullptr) {
        procedures_[kDrawSlot]();
    }
    tooling_->CaptureIfAsked(frame, *backend_);
    backend_->Present();
    tooling_->FramePresented(backend_->WallClockMs());
    TellDamagedFiles();
    if (config_.quitAfterFrames != 0 && frame >= config_.quitAfterFrames) {
        quitAsked_ = true;
    }
    return !quitAsked_;
}

// Once in a run, after the first frame shown since a file of the game could
// not be used: one message lists them. The test seam writes it to a file;
// headless runs show nothing; otherwise the clock stands still while the
// message is open, so that no burst of timer calls or frames follows it.
void FrameLoop::TellDamagedFiles() {
    if (damagedFilesTold_ || DamagedFiles().Empty()) {
        return;
    }
    damagedFilesTold_ = true;
    const std::string text = DamagedFilesMessage(DamagedFiles().Files());
    if (!config_.messageFile.empty()) {
        if (!AppendMessageToFile(config_.messageFile, config_.title, text)) {
            std::fprintf(stderr, "Velmorine: cannot write the message to %s\n",
                         config_.messageFile.c_str());
        }
        return;
    }
    if (config_.headless && presenter_ == nullptr) {
        return;
    }
    HoldClock();
    if (presenter_ != nullptr) {
        presenter_(config_.title, text);
    } else {
        backend_->ShowMessage(config_.title, text);
    }
    if (!backend_->MessageOpen()) {
        ResumeClock();
    }
}

void FrameLoop::HoldClock() {
    if (heldSinceMs_ < 0) {  // held already: from the first hold
        heldSinceMs_ = backend_->WallClockMs();
    }
}

void FrameLoop::ResumeClock() {
    const double heldMs = backend_->WallClockMs() - heldSinceMs_;
    clockOrigin_ += heldMs;
    beatOrigin_ += heldMs;
    heldSinceMs_ = -1;
}

void FrameLoop::Finish() {
    if (!running_) {
        return;
    }
    tooling_->Finish();
    tooling_.reset();
    // A later run tells of the files that it could not use itself.
    DamagedFiles().Clear();
    textures_.ForgetBackendTextures();
    fonts_.ForgetBackendTextures();
    backend_->Close();
    backend_.reset();
    running_ = false;
}

// Holds the loop to 60 frames per second; headless with the fixed step it
// runs as fast as it can.
void FrameLoop::Pace() {
    const uint64_t frame = frame_;
    if (config_.headless && config_.fixedStep) {
        return;
    }
    const double now = backend_->WallClockMs();
    if (frame == 1) {
        beatOrigin_ = now;
        beatFrame_ = frame;
        return;
    }
    const double due = beatOrigin_ + double(frame - beatFrame_) * kFrameMs;
    if (backend_->PresentWaitsForVsync() && now < due && due - now < kVsyncToleranceMs) {
        // A 60 Hz display sets the beat itself: sleeping the little that
        // its refresh and our beat differ would miss the next refresh.
        beatOrigin_ = now;
        beatFrame_ = frame;
    } else if (now < due) {
        backend_->SleepMs(due - now);
    } else if (now - due > kPacingSlackMs) {
        beatOrigin_ = now;
        beatFrame_ = frame;
    }
}

}  // namespace velmorine
