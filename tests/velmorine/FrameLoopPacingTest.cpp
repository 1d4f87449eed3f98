// The wall-clock frame loop against a clock of the test's own: the time of
// the first frame, the beat the loop keeps, a new beat after a stall, and a
// second run in one process. Nothing sleeps: the backend's sleep moves its
// clock on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "velmorine/Backend.h"
#include "velmorine/FrameLoop.h"

namespace velmorine {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kWorkMs = 2.0;  // each frame's drawing takes this long

// The run's clock, shared by the backend and the procedures.
struct Clock {
    double now = 1000;
    std::vector<double> sleeps;  // every sleep asked for, in order
    double stallInFrame = 0;     // the next process procedure takes this long
};
Clock* clock = nullptr;

class ClockBackend final : public Backend {
  public:
    bool Open(const BackendOptions&, std::string*) override { return true; }
    void Close() override {}
    bool PollEvents(InputState&) override { return true; }
    PadState ReadPads() override { return {}; }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool MessageOpen() const override { return false; }
    void ClearFrame() override {}
    BackendTexture CreateTexture(const Image&) override { return 0; }
    void Draw(BackendTexture, const Rect&, const RectF&, bool, Rgba) override {}
    void FillRect(const Rect&, Rgba) override {}
    bool ReadFrame(Image&) override { return false; }
    void Present() override { clock->now += kWorkMs; }
    bool PresentWaitsForVsync() const override { return false; }
    double WallClockMs() const override { return clock->now; }
    void SleepMs(double ms) override {
        clock->sleeps.push_back(ms);
        clock->now += ms;
    }
};

void StartUp() {
    clock->now += 250;  // loading the game's files
}

void Process() {
    clock->now += clock->stallInFrame;
    clock->stallInFrame = 0;
}

class FrameLoopPacing : public ::testing::Test {
  protected:
    void SetUp() override {
        clock = &clock_;
        setenv("VELMORINE_HEADLESS", "1", 1);
        unsetenv("VELMORINE_FIXED_STEP");
        unsetenv("VELMORINE_QUIT_AFTER_FRAMES");
        loop_.SetBackendMaker([](bool) { return std::make_unique<ClockBackend>(); });
        loop_.Register(kStartUpSlot, StartUp);
        loop_.Register(kProcessSlot, Process);
    }
    void TearDown() override {
        loop_.Finish();
        unsetenv("VELMORINE_HEADLESS");
        clock = nullptr;
    }

    // Runs `frames` frames, each paced; gives the engine time of each.
    std::vector<double> Frames(int frames) {
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(loop_.Step());
            times.push_back(loop_.Now());
            loop_.Pace();
        }
        return times;
    }

    Clock clock_;
    FrameLoop loop_;
};

// The sleep that holds a frame of kWorkMs to the beat.
constexpr double kOnBeatSleep = kFrameMs - kWorkMs;

TEST_F(FrameLoopPacing, TheFirstFrameComesOneFrameAfterTheStartUpAndSetsTheBeat) {
    ASSERT_TRUE(loop_.Start());
    EXPECT_EQ(loop_.Now(), 0.0) << "during the start-up procedure";
    const auto times = Frames(3);
    EXPECT_NEAR(times[0], kFrameMs, 1e-9) << "however long the start-up took";
    ASSERT_EQ(clock_.sleeps.size(), 2u) << "the first frame sets the beat without a sleep";
    EXPECT_NEAR(clock_.sleeps[0], kOnBeatSleep, 1e-9);
    EXPECT_NEAR(clock_.sleeps[1], kOnBeatSleep, 1e-9);
    EXPECT_NEAR(times[2] - times[1], kFrameMs, 1e-9);
}

// A frame far behind its beat (the machine stalled) starts a new beat: the
// frames after it keep their pace instead of rushing to catch up.
TEST_F(FrameLoopPacing, AStallStartsANewBeat) {
    ASSERT_TRUE(loop_.Start());
    Frames(5);
    clock_.sleeps.clear();
    clock_.stallInFrame = 500;
    Frames(1);
    EXPECT_TRUE(clock_.sleeps.empty()) << "the stalled frame is late: no sleep";
    Frames(3);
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
}

// A second run in one process starts over: its first frame, its frame
// count and its beat are its own (the first run ended on a beat of its own,
// set after a stall).
TEST_F(FrameLoopPacing, ASecondRunStartsOver) {
    setenv("VELMORINE_QUIT_AFTER_FRAMES", "4", 1);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(loop_.Start()) << "run " << run;
        clock_.sleeps.clear();
        std::vector<double> times;
        do {
            clock_.stallInFrame = times.size() == 2 ? 500 : 0;
            const bool more = loop_.Step();
            times.push_back(loop_.Now());
            if (!more) {
                break;
            }
            loop_.Pace();
        } while (times.size() < 10);
        EXPECT_EQ(times.size(), 4u) << "run " << run << ": the frames it was asked to make";
        EXPECT_NEAR(times[0], kFrameMs, 1e-9) << "run " << run;
        ASSERT_EQ(clock_.sleeps.size(), 1u) << "run " << run;
        EXPECT_NEAR(clock_.sleeps[0], kOnBeatSleep, 1e-9) << "run " << run;
        loop_.Finish();
        clock_.now += 10000;  // the program does something else in between
    }
    unsetenv("VELMORINE_QUIT_AFTER_FRAMES");
}

}  // namespace
}  // namespace velmorine
