#include "velmorine/FrameLoop.h"

#include <algorithm>
#include <cstdio>

#include "velmorine/RecordingBackend.h"
#include "velmorine/core/DamagedFiles.h"

namespace velmorine {
namespace {

constexpr double kFrameMs = StepPacer::kStepMs;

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

bool FrameLoop::Start(const ToolingConfig& config) {
    if (running_) {
        return false;
    }
    config_ = config;
    if (init_.width != kScreenWidth || init_.height != kScreenHeight) {
        std::fprintf(stderr, "Velmorine: the screen is always %dx%d, not %dx%d\n", kScreenWidth,
                     kScreenHeight, init_.width, init_.height);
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
    tooling_ = std::make_unique<RunTooling>(config_, startMs, *backend_);

    if (!skipLogo_ && !config_.headless) {
        ShowLogo();
    }
    now_ = 0;
    if (!quitAsked_ && procedures_[ProcedureSlot::StartUp] != nullptr) {
        procedures_[ProcedureSlot::StartUp]();
    }
    // The first frame is due when the start-up procedure ends, and its
    // engine time is one frame's.
    const double startedMs = backend_->WallClockMs();
    clockOrigin_ = startedMs - kFrameMs;
    pacer_.Start(startedMs);
    stepsOwed_ = 0;
    frame_ = 0;
    return true;
}

bool FrameLoop::Woken() const {
    return wokenByDisplay_ || backend_->PresentWaitsForVsync();
}

bool FrameLoop::ClockRuns() {
    if (hidden_) {
        HoldClock();
        return false;  // a frame the browser asked for just before hiding
    }
    if (heldSinceMs_ >= 0) {
        if (backend_->MessageOpen()) {
            return false;  // no frame while the player reads the message
        }
        ResumeClock();
    }
    return true;
}

bool FrameLoop::Turn() {
    if (!running_ || quitAsked_) {
        return false;
    }
    if (!ClockRuns()) {
        return true;
    }
    const double nowMs = backend_->WallClockMs();
    if (config_.headless && config_.fixedStep) {
        stepsOwed_ = 1;  // as fast as it can: a step at every turn
        owedDueMs_ = nowMs;
    } else if (stepsOwed_ == 0) {
        stepsOwed_ = pacer_.StepsDue(nowMs, Woken());
        owedDueMs_ = pacer_.NextDueMs() - double(stepsOwed_) * kFrameMs;
    }
    // Between two steps nothing is drawn: the display shows the last
    // frame again. The devices' events gather for the next step.
    if (stepsOwed_ == 0) {
        backend_->GatherEvents();
    }
    while (stepsOwed_ > 0) {
        --stepsOwed_;
        const double dueMs = owedDueMs_;
        owedDueMs_ += kFrameMs;
        if (!Step(dueMs, stepsOwed_ == 0)) {
            stepsOwed_ = 0;
            return false;
        }
    }
    return true;
}

bool FrameLoop::Step(double dueMs, bool present) {
    const uint64_t frame = ++frame_;
    // A step made late, to catch up, has the time it was due.
    now_ = config_.fixedStep ? double(frame) * kFrameMs
                             : std::min(backend_->WallClockMs(), dueMs) - clockOrigin_;
    tooling_->DrivePads(frame);
    if (!backend_->PollEvents(input_)) {
        return false;  // the window was closed
    }
    tooling_->ApplyInput(frame, input_);
    padMapping_.Apply(backend_->ReadPads(), now_, input_);
    if (procedures_[ProcedureSlot::Process] != nullptr) {
        procedures_[ProcedureSlot::Process]();
    }
    timers_.RunDue(now_);
    backend_->ClearFrame();
    if (procedures_[ProcedureSlot::Draw] != nullptr) {
        procedures_[ProcedureSlot::Draw]();
    }
    tooling_->CaptureIfAsked(frame, *backend_);
    if (present) {
        backend_->Present();
    }
    tooling_->StepMade(backend_->WallClockMs(), present);
    if (present) {
        TellDamagedFiles();
    }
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
    // A hold while held already changes nothing: it counts from the first.
    if (heldSinceMs_ < 0) {
        heldSinceMs_ = backend_->WallClockMs();
    }
}

void FrameLoop::ResumeClock() {
    const double heldMs = backend_->WallClockMs() - heldSinceMs_;
    clockOrigin_ += heldMs;
    pacer_.Hold(heldMs);
    tooling_->ClockHeld(heldMs);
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

// Waits until a step is due; headless with the fixed step it runs as fast
// as it can.
void FrameLoop::Pace() {
    if (!running_ || (config_.headless && config_.fixedStep)) {
        return;
    }
    bool woken = Woken();
    while (stepsOwed_ == 0 && !hidden_ && heldSinceMs_ < 0) {
        const double nowMs = backend_->WallClockMs();
        stepsOwed_ = pacer_.StepsDue(nowMs, woken);
        owedDueMs_ = pacer_.NextDueMs() - double(stepsOwed_) * kFrameMs;
        if (stepsOwed_ == 0) {
            backend_->SleepMs(pacer_.MsUntilDue(nowMs));
            // The system's sleep counts whole milliseconds: a step is on
            // time when it comes that little early.
            woken = true;
        }
    }
}

}  // namespace velmorine
