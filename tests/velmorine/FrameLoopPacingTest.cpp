// The wall-clock frame loop against a clock of the test's own: the time of
// the first frame, the beat the loop keeps, the catch-up and the new beat
// after a stall, a second run in one process, 60 steps a second on
// displays of 30 to 240 Hz on the desktop and in the page, a tap between
// two steps, and the statistics line around a held clock and a catch-up.
// Nothing sleeps: the backend's sleep and present move its clock on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "velmorine/Backend.h"
#include "velmorine/FrameLoop.h"
#include "velmorine/core/DamagedFiles.h"
#include "velmorine/core/ToolingConfig.h"

namespace velmorine {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kWorkMs = 2.0;  // each frame's drawing takes this long

// How the backend's present behaves.
enum class PresentWaits {
    kNot,         // it takes kWorkMs, the display not waited for
    kForRefresh,  // vsync: after kWorkMs, until the display's next refresh
    kOneRefresh,  // vsync: one refresh period, wherever it stands
};

// A mouse button event for the backend to report, at its time.
struct ButtonEvent {
    double at;
    bool down;
};

// The run's clock, shared by the backend and the procedures.
struct Clock {
    double now = 1000;
    std::vector<double> sleeps;  // every sleep asked for, in order
    double stallInFrame = 0;     // the next process procedure takes this long
    PresentWaits presentWaits = PresentWaits::kNot;
    double refreshMs = 1000.0 / 60.0;
    int presents = 0;
    std::vector<ButtonEvent> events;  // not yet reported, in time order
    // A pad's button, down over [padDownAt, padUpAt); like SDL's pads it is
    // looked at only when the events are read or gathered.
    double padDownAt = -1;
    double padUpAt = -1;
    bool padSeenDown = false;
    bool padTapped = false;  // seen going down since the last read
};
Clock* clock = nullptr;

// The display's next refresh after `ms`.
double NextRefresh(double ms) {
    return (std::floor(ms / clock->refreshMs + 1e-6) + 1) * clock->refreshMs;
}

class ClockBackend final : public Backend {
  public:
    bool Open(const BackendOptions&, std::string*) override { return true; }
    void Close() override {}
    // As the window's: the taps of the last read forgotten, then every
    // event up to now, a press also kept as a tap. The pad stands in the
    // right mouse button.
    bool PollEvents(InputState& input) override {
        InputSource& device = input.Device();
        device.ClearTaps();
        GatherEvents();
        device.SetButton(MouseButton::kRight, clock->padSeenDown);
        if (clock->padTapped) {
            device.TapButton(MouseButton::kRight);
            clock->padTapped = false;
        }
        while (!clock->events.empty() && clock->events.front().at <= clock->now) {
            device.SetButton(MouseButton::kLeft, clock->events.front().down);
            if (clock->events.front().down) {
                device.TapButton(MouseButton::kLeft);
            }
            clock->events.erase(clock->events.begin());
        }
        return true;
    }
    PadState ReadPads() override { return {}; }
    std::unique_ptr<ScriptedPads> MakeScriptedPads() override { return nullptr; }
    void GatherEvents() override {
        const bool down = clock->now >= clock->padDownAt && clock->now < clock->padUpAt;
        clock->padTapped = clock->padTapped || (down && !clock->padSeenDown);
        clock->padSeenDown = down;
    }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool MessageOpen() const override { return false; }
    void ClearFrame() override {}
    BackendTexture CreateTexture(const Image&) override { return 0; }
    void Draw(BackendTexture, const Rect&, const RectF&, bool, Rgba) override {}
    void FillRect(const Rect&, Rgba) override {}
    bool ReadFrame(Image&) override { return false; }
    void Present() override {
        ++clock->presents;
        switch (clock->presentWaits) {
            case PresentWaits::kNot:
                clock->now += kWorkMs;
                break;
            case PresentWaits::kForRefresh:
                clock->now = NextRefresh(clock->now + kWorkMs);
                break;
            case PresentWaits::kOneRefresh:
                clock->now += clock->refreshMs;
                break;
        }
    }
    bool PresentWaitsForVsync() const override { return clock->presentWaits != PresentWaits::kNot; }
    double WallClockMs() const override { return clock->now; }
    void SleepMs(double ms) override {
        clock->sleeps.push_back(ms);
        clock->now += ms;
    }
};

void StartUp() {
    clock->now += 250;  // loading the game's files
}

// Each step's engine time and whether it saw the left button held.
struct StepSeen {
    double engineMs;
    bool leftHeld;
    bool rightHeld;  // the pad's button
};
std::vector<StepSeen> steps;
FrameLoop* running = nullptr;

void Process() {
    clock->now += clock->stallInFrame;
    clock->stallInFrame = 0;
    steps.push_back({running->Now(), running->Input().IsButtonHeld(MouseButton::kLeft),
                     running->Input().IsButtonHeld(MouseButton::kRight)});
}

class FrameLoopPacing : public ::testing::Test {
  protected:
    void SetUp() override {
        clock = &clock_;
        running = &loop_;
        steps.clear();
        config_.headless = true;
        loop_.SetBackendMaker([](bool) { return std::make_unique<ClockBackend>(); });
        loop_.Register(ProcedureSlot::StartUp, StartUp);
        loop_.Register(ProcedureSlot::Process, Process);
    }
    void TearDown() override {
        loop_.Finish();
        clock = nullptr;
        running = nullptr;
    }

    // The desktop's loop for `turns` turns: a turn, then a wait until the
    // next step is due. Gives the engine time of each step made.
    std::vector<double> Frames(int turns) {
        const size_t before = steps.size();
        for (int i = 0; i < turns; ++i) {
            EXPECT_TRUE(loop_.Turn());
            loop_.Pace();
        }
        std::vector<double> times;
        for (size_t i = before; i < steps.size(); ++i) {
            times.push_back(steps[i].engineMs);
        }
        return times;
    }

    Clock clock_;
    ToolingConfig config_;  // headless, the run's other switches as each test sets them
    FrameLoop loop_;
};

// The sleep that holds a frame of kWorkMs to the beat.
constexpr double kOnBeatSleep = kFrameMs - kWorkMs;

TEST_F(FrameLoopPacing, TheFirstFrameComesWhenTheStartUpEndsAndSetsTheBeat) {
    ASSERT_TRUE(loop_.Start(config_));
    EXPECT_EQ(loop_.Now(), 0.0) << "during the start-up procedure";
    const auto times = Frames(3);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], kFrameMs, 1e-9) << "however long the start-up took";
    ASSERT_EQ(clock_.sleeps.size(), 3u) << "a frame of work, then the rest of its beat";
    for (double sleep : clock_.sleeps) {
        EXPECT_NEAR(sleep, kOnBeatSleep, 1e-9);
    }
    EXPECT_NEAR(times[1] - times[0], kFrameMs, 1e-9);
    EXPECT_NEAR(times[2] - times[1], kFrameMs, 1e-9);
}

// A frame far behind its beat (the machine stalled) starts a new beat: the
// frames after it keep their pace instead of rushing to catch up. One a
// little behind is caught up at once: the steps missed are made back to
// back, each with the time it was due, and only the last is shown.
TEST_F(FrameLoopPacing, AStallStartsANewBeatAndAShortOneIsCaughtUp) {
    ASSERT_TRUE(loop_.Start(config_));
    Frames(5);
    clock_.sleeps.clear();
    clock_.stallInFrame = 500;
    EXPECT_EQ(Frames(1).size(), 1u);
    EXPECT_TRUE(clock_.sleeps.empty()) << "the stalled frame is late: no sleep";
    EXPECT_EQ(Frames(3).size(), 3u) << "one step a turn: the time lost is not made up";
    ASSERT_EQ(clock_.sleeps.size(), 3u);
    for (double sleep : clock_.sleeps) {
        EXPECT_NEAR(sleep, kOnBeatSleep, 1e-9) << "each frame after the stall on the new beat";
    }
    // A frame a little late keeps the beat: the next one makes up for it.
    clock_.sleeps.clear();
    clock_.stallInFrame = 20;
    Frames(2);
    ASSERT_EQ(clock_.sleeps.size(), 1u);
    EXPECT_NEAR(clock_.sleeps[0], 2 * kFrameMs - 20 - 2 * kWorkMs, 1e-9);
    // Three frames' time lost: the next turn makes the three steps due.
    clock_.stallInFrame = 50;
    const auto stalled = Frames(1);
    const int presents = clock_.presents;
    const auto caught = Frames(1);
    ASSERT_EQ(caught.size(), 3u) << "the steps missed, and the one due";
    EXPECT_EQ(clock_.presents, presents + 1) << "one of them shown";
    EXPECT_NEAR(caught[0] - stalled[0], kFrameMs, 1e-9);
    EXPECT_NEAR(caught[1] - caught[0], kFrameMs, 1e-9);
    EXPECT_NEAR(caught[2] - caught[1], kFrameMs, 1e-9);
}

// A second run in one process starts over: its first frame, its frame
// count and its beat are its own (the first run ended on a beat of its own,
// set after a stall).
TEST_F(FrameLoopPacing, ASecondRunStartsOver) {
    config_.quitAfterFrames = 4;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(loop_.Start(config_)) << "run " << run;
        clock_.sleeps.clear();
        steps.clear();
        int turns = 0;
        do {
            clock_.stallInFrame = steps.size() == 2 ? 500 : 0;
            if (!loop_.Turn()) {
                break;
            }
            loop_.Pace();
        } while (++turns < 10);
        ASSERT_EQ(steps.size(), 4u) << "run " << run << ": the frames it was asked to make";
        EXPECT_NEAR(steps[0].engineMs, kFrameMs, 1e-9) << "run " << run;
        // After the first frame and the second; none after the stalled
        // third, and the fourth ends the run.
        ASSERT_EQ(clock_.sleeps.size(), 2u) << "run " << run;
        EXPECT_NEAR(clock_.sleeps[0], kOnBeatSleep, 1e-9) << "run " << run;
        loop_.Finish();
        clock_.now += 10000;  // the program does something else in between
    }
}

// Displays of every common rate, on the desktop with vsync (the present
// waits for the next refresh; the loop sleeps between) and in the page (a
// turn at each refresh, woken by the display, no sleep): 60 steps a second,
// each step a frame's time of engine time after the one before, every
// refresh of a display of 60 Hz or more showing at most one step and a
// display of 30 Hz two at each. Also the present that simply takes 1/144 s.
struct Display {
    const char* name;
    double hz;
    PresentWaits presentWaits;
    bool page;
    // Where the beat starts, in refresh periods after a refresh, and how
    // far each animation frame comes off its refresh, early and late in
    // turn (as a browser's do).
    double phase = 0.37;
    double jitterMs = 0;
};

class DisplayRates : public FrameLoopPacing, public ::testing::WithParamInterface<Display> {};

// "vsync at 144 Hz" as vsync_at_144_Hz.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

TEST_P(DisplayRates, SixtyStepsASecond) {
    const Display display = GetParam();
    clock_.refreshMs = 1000.0 / display.hz;
    clock_.presentWaits = display.presentWaits;
    // The start-up takes 250 ms, 15 refreshes of 60 Hz.
    clock_.now = NextRefresh(1000) + display.phase * clock_.refreshMs - 250;
    double refresh = NextRefresh(clock_.now + 250) - clock_.refreshMs;  // the first turn's
    bool late = false;
    loop_.SetWokenByDisplay(display.page);
    ASSERT_TRUE(loop_.Start(config_));
    std::vector<size_t> stepsAtTurn;  // the steps made by each turn
    double measuredFrom = 0;
    size_t stepsBefore = 0;
    int presentsBefore = 0;
    while (true) {
        const size_t before = steps.size();
        ASSERT_TRUE(loop_.Turn());
        stepsAtTurn.push_back(steps.size() - before);
        if (display.page) {  // the next animation frame
            refresh += clock_.refreshMs;
            while (refresh < clock_.now) {  // refreshes missed
                refresh += clock_.refreshMs;
            }
            late = !late;
            clock_.now = std::max(clock_.now, refresh + (late ? 1 : -1) * display.jitterMs);
        } else {
            loop_.Pace();
        }
        if (measuredFrom == 0 && clock_.now >= 2250) {  // after a second of play
            measuredFrom = clock_.now;
            stepsBefore = steps.size();
            presentsBefore = clock_.presents;
            stepsAtTurn.clear();
        }
        if (measuredFrom != 0 && clock_.now >= measuredFrom + 5000) {
            break;
        }
    }
    const double seconds = (clock_.now - measuredFrom) / 1000;
    const double rate = double(steps.size() - stepsBefore) / seconds;
    EXPECT_NEAR(rate, 60.0, 1.0) << display.name;
    for (size_t i = stepsBefore + 1; i < steps.size(); ++i) {
        ASSERT_NEAR(steps[i].engineMs - steps[i - 1].engineMs, kFrameMs, 4.0)
            << display.name << ", step " << i;
    }
    const double shown = double(clock_.presents - presentsBefore) / seconds;
    EXPECT_NEAR(shown, std::min(display.hz, 60.0), 1.0)
        << display.name << ": frames shown a second";
    const size_t most = *std::max_element(stepsAtTurn.begin(), stepsAtTurn.end());
    EXPECT_EQ(most, display.hz < 60 ? 2u : 1u) << display.name << ": steps at one turn";
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, DisplayRates,
    ::testing::Values(Display{"vsync at 30 Hz", 30, PresentWaits::kForRefresh, false},
                      Display{"vsync at 60 Hz", 60, PresentWaits::kForRefresh, false},
                      Display{"vsync at 75 Hz", 75, PresentWaits::kForRefresh, false},
                      Display{"vsync at 120 Hz", 120, PresentWaits::kForRefresh, false},
                      Display{"vsync at 144 Hz", 144, PresentWaits::kForRefresh, false},
                      Display{"vsync at 240 Hz", 240, PresentWaits::kForRefresh, false},
                      Display{"a present of 1/144 s", 144, PresentWaits::kOneRefresh, false}),
    CaseName<Display>);
INSTANTIATE_TEST_SUITE_P(Page, DisplayRates,
                         ::testing::Values(Display{"page at 30 Hz", 30, PresentWaits::kNot, true},
                                           Display{"page at 60 Hz", 60, PresentWaits::kNot, true},
                                           Display{"page at 60 Hz, the beat on the refresh, "
                                                   "frames 1 ms off it",
                                                   60, PresentWaits::kNot, true, 0, 1},
                                           Display{"page at 90 Hz", 90, PresentWaits::kNot, true},
                                           Display{"page at 144 Hz", 144, PresentWaits::kNot, true},
                                           Display{"page at 240 Hz", 240, PresentWaits::kNot,
                                                   true}),
                         CaseName<Display>);

// On a display of 240 Hz in the page most turns make no step: a button
// pressed and released between two steps, where no step reads the
// devices, is seen held by the step after, and only by it; so is a pad's,
// which is looked at only when asked, down for no more than one of the
// turns between.
TEST_F(FrameLoopPacing, ATapBetweenTwoStepsIsSeenByTheNextStep) {
    clock_.refreshMs = 1000.0 / 240;
    loop_.SetWokenByDisplay(true);
    ASSERT_TRUE(loop_.Start(config_));
    while (steps.size() < 10) {
        ASSERT_TRUE(loop_.Turn());
        clock_.now = NextRefresh(clock_.now);
    }
    // Just after the tenth step: down 2 ms later, up 3 ms after that, both
    // before the next step.
    clock_.events = {{clock_.now + 2, true}, {clock_.now + 5, false}};
    while (steps.size() < 14) {
        ASSERT_TRUE(loop_.Turn());
        clock_.now = NextRefresh(clock_.now);
    }
    ASSERT_TRUE(clock_.events.empty());
    EXPECT_FALSE(steps[9].leftHeld);
    EXPECT_TRUE(steps[10].leftHeld) << "the step after the tap";
    EXPECT_FALSE(steps[11].leftHeld);
    // A refresh after the fourteenth step: the pad's button down from 2 ms
    // before the next refresh to 2.5 ms after it, seen by that turn alone.
    const double refresh = NextRefresh(clock_.now);
    clock_.padDownAt = refresh - 2;
    clock_.padUpAt = refresh + 2.5;
    while (steps.size() < 17) {
        ASSERT_TRUE(loop_.Turn());
        clock_.now = NextRefresh(clock_.now);
    }
    EXPECT_FALSE(steps[13].rightHeld);
    EXPECT_TRUE(steps[14].rightHeld) << "the step after the pad's tap";
    EXPECT_FALSE(steps[15].rightHeld);
}

// The statistics line of a run, as VELMORINE_STATS writes it.
struct Statistics {
    double firstMs = 0;
    double fps = 0;
    unsigned long long frames = 0;
    double longestMs = 0;
    unsigned long long shown = 0;
};

// A file of the test's own for the statistics line, named by `what`.
std::string StatisticsFile(const std::string& what) {
    return (std::filesystem::temp_directory_path() / (what + "-stats-" + std::to_string(getpid())))
        .string();
}

// Reads the line and removes the file; the line when it does not parse.
::testing::AssertionResult ReadStatistics(const std::string& path, Statistics& stats) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    std::filesystem::remove(path);
    if (std::sscanf(
            line.c_str(), "first_frame_ms=%lf fps=%lf frames=%llu longest_frame_ms=%lf shown=%llu",
            &stats.firstMs, &stats.fps, &stats.frames, &stats.longestMs, &stats.shown) != 5) {
        return ::testing::AssertionFailure() << "the statistics line: \"" << line << "\"";
    }
    return ::testing::AssertionSuccess();
}

// A run that falls a few steps behind catches up with steps drawn and not
// shown. The line's frames are the game's steps, every one of them, as
// VELMORINE_QUIT_AFTER_FRAMES and the captures count them; shown is the
// frames presented, and the rate is the steps'. Either the run goes on
// after the catch-up, or it is asked to end in the middle of it, on a step
// that is not shown.
struct CatchUp {
    const char* name;
    int quitAfter;  // 0: the run goes on
};

class CatchUpStatistics : public FrameLoopPacing, public ::testing::WithParamInterface<CatchUp> {};

TEST_P(CatchUpStatistics, CountEveryStep) {
    const CatchUp run = GetParam();
    const std::string path = StatisticsFile("catch-up");
    config_.statsFile = path;
    config_.quitAfterFrames = uint64_t(run.quitAfter);
    ASSERT_TRUE(loop_.Start(config_));
    Frames(10);
    clock_.stallInFrame = 50;  // the eleventh step: three steps' time lost
    Frames(1);
    const int presents = clock_.presents;
    for (int turns = 0; loop_.Turn() && turns < 60; ++turns) {
        loop_.Pace();
    }
    loop_.Finish();
    Statistics stats;
    ASSERT_TRUE(ReadStatistics(path, stats));
    ASSERT_GT(steps.size(), size_t(clock_.presents)) << run.name << ": no step was caught up";
    EXPECT_EQ(stats.frames, steps.size()) << run.name;
    EXPECT_EQ(stats.shown, unsigned(clock_.presents)) << run.name;
    if (run.quitAfter != 0) {
        EXPECT_EQ(steps.size(), size_t(run.quitAfter)) << run.name;
        EXPECT_EQ(clock_.presents, presents) << run.name << ": the last step is not shown";
    } else {
        EXPECT_NEAR(stats.fps, 60.0, 0.2) << run.name << ": the steps keep the beat";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, CatchUpStatistics,
                         ::testing::Values(CatchUp{"the run goes on", 0},
                                           CatchUp{"the run ends in the catch-up", 12}),
                         CaseName<CatchUp>);

// The statistics line leaves out the time the clock stood still (the
// message about damaged files open for ten seconds, a hidden page): the
// longest frame and the frame rate are those of the frames.
struct Hold {
    const char* name;
    bool message;
};

double HeldFor = 10000;

void PlayerReads(const std::string&, const std::string&) {
    clock->now += HeldFor;
}

class HeldClockStatistics : public FrameLoopPacing, public ::testing::WithParamInterface<Hold> {};

TEST_P(HeldClockStatistics, LeaveTheHeldTimeOut) {
    const Hold hold = GetParam();
    const std::string stats = StatisticsFile("held-clock");
    config_.statsFile = stats;
    loop_.SetMessagePresenter(PlayerReads);
    ASSERT_TRUE(loop_.Start(config_));
    Frames(5);
    if (hold.message) {
        DamagedFiles().Note("data/krest.bmp", "missing");
        Frames(1);  // the message comes after this frame is shown
    } else {
        loop_.SetHidden(true);
        EXPECT_TRUE(loop_.Turn());
        clock_.now += HeldFor;
        EXPECT_TRUE(loop_.Turn());
        loop_.SetHidden(false);
    }
    Frames(30);
    loop_.Finish();
    Statistics line;
    ASSERT_TRUE(ReadStatistics(stats, line));
    EXPECT_EQ(line.frames, hold.message ? 36u : 35u) << hold.name;
    EXPECT_EQ(line.shown, line.frames) << hold.name << ": no step was caught up";
    EXPECT_NEAR(line.longestMs, kFrameMs, 0.01) << hold.name;
    EXPECT_NEAR(line.fps, 60.0, 0.1) << hold.name;
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldClockStatistics,
                         ::testing::Values(Hold{"the message open", true},
                                           Hold{"the page hidden", false}),
                         CaseName<Hold>);

}  // namespace
}  // namespace velmorine
