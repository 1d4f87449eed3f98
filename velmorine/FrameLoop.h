// The engine's run: the registered procedures, the clock, the timers and
// the frames. One frame is: read the devices, the input script and the pads,
// call the process procedure, call the due timers, clear the frame, call the
// draw procedure, capture it when asked, present it.
//
// The game's rules are per frame at 60 frames a second: a frame is a step
// of the game, and the run makes 60 of them a second of wall-clock time on
// any display (core/StepPacer.h keeps the beat). A run is Start, Turns,
// and Finish; a turn makes the steps due by then, and shows the last of
// them. Run drives them as the platform wants it: on the desktop a loop
// that sleeps until the next step is due and returns when the run is over
// (FrameLoopRun.cpp); in a web page the browser calls a turn at each of its
// animation frames and the run's end ends the program (web/PageRun.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "interface/EngineCodes.h"
#include "velmorine/Backend.h"
#include "velmorine/RunTooling.h"
#include "velmorine/Text.h"
#include "velmorine/Textures.h"
#include "velmorine/core/Geometry.h"
#include "velmorine/core/InputState.h"
#include "velmorine/core/PadMapping.h"
#include "velmorine/core/StepPacer.h"
#include "velmorine/core/TimerSchedule.h"
#include "velmorine/core/ToolingConfig.h"

namespace velmorine {

using Procedure = void (*)();

struct InitParameters {
    int32_t width = kScreenWidth;
    int32_t height = kScreenHeight;
    bool fullscreen = false;  // fourth value non-zero
    bool vsync = true;        // fifth value non-zero
};

class FrameLoop {
  public:
    static FrameLoop& Instance();

    void Register(int32_t slot, Procedure procedure);
    void SkipLogo() { skipLogo_ = true; }
    void SetInitParameters(const InitParameters& p) { init_ = p; }
    // Where each run's backend comes from (told whether the run is
    // headless): by default the SDL window or headless backend. A test gives
    // its own, with a clock of its own.
    using BackendMaker = std::function<std::unique_ptr<Backend>(bool headless)>;
    void SetBackendMaker(BackendMaker make) { makeBackend_ = std::move(make); }
    // A run with the engine's switches `config` (StartEngine reads them from
    // the environment; a test builds its own). Returns false when no run
    // could start.
    bool Run(const ToolingConfig& config);
    void Quit() { quitAsked_ = true; }

    // The parts of a run. Start opens the backend and calls the start-up
    // procedure (false: no run could start); Turn makes the steps due now
    // (none when the next one is not yet due, several when the run fell
    // behind, each with the devices read and the frame drawn, only the
    // last one presented) and says whether the run goes on; Finish closes
    // the run. Pace waits until a step is due, where the platform leaves
    // that to the engine.
    bool Start(const ToolingConfig& config);
    bool Turn();
    void Finish();
    void Pace();
    // Whether the display wakes the turns (a present that waits for the
    // display's refresh, a browser's animation frame): a step then comes a
    // little before it is due rather than a whole refresh after it.
    void SetWokenByDisplay(bool woken) { wokenByDisplay_ = woken; }
    // The steps made in this run.
    uint64_t Steps() const { return frame_; }
    // A page that the browser stops showing (a hidden tab) makes no frames,
    // and its clock stands still until it is shown again: the game goes on
    // from where it was rather than catching up on the time away.
    void SetHidden(bool hidden) { hidden_ = hidden; }

    // Engine time in milliseconds: 0 while the start-up procedure runs,
    // then the time of the current frame.
    double Now() const { return now_; }
    TimerSchedule& Timers() { return timers_; }
    InputState& Input() { return input_; }
    TextureStore& Textures() { return textures_; }
    FontStore& Fonts() { return fonts_; }
    // The backend of the run under way, or null between runs.
    Backend* ActiveBackend() { return backend_.get(); }

    // Stands in for the message window in tests: called instead of the
    // backend's, and the call's time is the time the window was open.
    using MessagePresenter = void (*)(const std::string& title, const std::string& text);
    void SetMessagePresenter(MessagePresenter presenter) { presenter_ = presenter; }

  private:
    // One step, its time `dueMs` on the wall clock at the latest.
    bool Step(double dueMs, bool present);
    // False, with the clock held, while the page is hidden or the message open.
    bool ClockRuns();
    bool Woken() const;
    void ShowLogo();
    void TellDamagedFiles();
    // The clock stands still from HoldClock until ResumeClock: engine time
    // and the pacing's beat go on from where they were.
    void HoldClock();
    void ResumeClock();

    std::array<Procedure, ProcedureSlot::Count> procedures_{};
    bool skipLogo_ = false;
    InitParameters init_;
    bool running_ = false;
    bool quitAsked_ = false;
    double now_ = 0;
    double clockOrigin_ = 0;  // wall-clock time of engine time 0
    StepPacer pacer_;
    int stepsOwed_ = 0;     // due, not yet made (Pace found them)
    double owedDueMs_ = 0;  // when the first of them was due
    bool wokenByDisplay_ = false;
    uint64_t frame_ = 0;  // the frame last made
    bool damagedFilesTold_ = false;
    double heldSinceMs_ = -1;  // wall-clock time the clock was held, or -1
    bool hidden_ = false;
    MessagePresenter presenter_ = nullptr;
    ToolingConfig config_;
    TimerSchedule timers_;
    InputState input_;
    PadMapping padMapping_;
    TextureStore textures_;
    FontStore fonts_;
    BackendMaker makeBackend_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<RunTooling> tooling_;
};

}  // namespace velmorine
