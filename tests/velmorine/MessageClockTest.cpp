// The clock while the message about damaged files is open: a player reading
// it for half a second finds the game where it was, with no burst of timer
// calls and no rush of frames after it. The run is headless without the
// fixed step, so that engine time follows the wall clock; the message
// window is stood in for by a call that waits as long as a player reads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/velmorine/support/TestFiles.h"
#include "velmorine/FrameLoop.h"
#include "velmorine/core/ToolingConfig.h"

namespace velmorine {
namespace {

constexpr int kFrames = 14;

std::string dir;
std::chrono::milliseconds readingTime{0};
int messagesShown = 0;
int timerCalls = 0;
uint32_t timer = 0;
struct FrameSeen {
    double engineMs = 0;
    int timerCallsBefore = 0;  // timer calls in all the frames before it
    std::chrono::steady_clock::time_point wall;
};
std::vector<FrameSeen> frames;

// The frame that loads a picture that is not there; the message opens when
// it has been shown. Later than the first, so that the pacing has a beat.
constexpr size_t kLoadingFrame = 3;

void CountTimerCall() {
    ++timerCalls;
}

void StartUp() {
    FrameLoop& loop = FrameLoop::Instance();
    timer = loop.Timers().Add(10, CountTimerCall, loop.Now());
}

void Process() {
    FrameLoop& loop = FrameLoop::Instance();
    frames.push_back({loop.Now(), timerCalls, std::chrono::steady_clock::now()});
    if (frames.size() == kLoadingFrame) {
        loop.Textures().Load((dir + "/none.bmp").c_str(), 0xFFFFFFFF);
    }
}

void PlayerReads(const std::string&, const std::string&) {
    ++messagesShown;
    std::this_thread::sleep_for(readingTime);
}

// Runs kFrames frames with a timer of 10 ms and a missing picture loaded in
// frame kLoadingFrame, the player reading the message for `reading`.
void RunWithMessageOpenFor(std::chrono::milliseconds reading) {
    dir = test::TempDir("MessageClock");
    ToolingConfig config;
    config.headless = true;
    config.quitAfterFrames = kFrames;
    readingTime = reading;
    messagesShown = 0;
    timerCalls = 0;
    frames.clear();
    FrameLoop& loop = FrameLoop::Instance();
    loop.SetMessagePresenter(PlayerReads);
    loop.Register(ProcedureSlot::StartUp, StartUp);
    loop.Register(ProcedureSlot::Process, Process);
    EXPECT_TRUE(loop.Run(config));
    loop.Timers().Disable(timer);  // timers outlive a run
    std::filesystem::remove_all(dir);
}

// Frame kLoadingFrame + 1 comes one frame's time later in engine time, however long the player read
// (on a busy machine a frame may take a good deal longer, never the reading time); a timer of 10 ms
// is called once or twice in it, where one that had run on would catch up with its most calls at
// once.
void ExpectTheClockStoodStill() {
    EXPECT_EQ(messagesShown, 1);
    ASSERT_EQ(frames.size(), size_t(kFrames));
    const size_t after = kLoadingFrame;  // the index of the frame after it
    const double step = frames[after].engineMs - frames[after - 1].engineMs;
    EXPECT_LT(step, 0.8 * double(readingTime.count())) << "engine time ran on during the message";
    const int callsInIt = frames[after + 1].timerCallsBefore - frames[after].timerCallsBefore;
    EXPECT_LT(callsInIt, TimerSchedule::kMaxCatchUpCalls);
}

// The frames after it keep their pace: each 1/60 s after the one before,
// give or take a little.
void ExpectTheFramesKeptTheirPace() {
    ASSERT_EQ(frames.size(), size_t(kFrames));
    const auto paced = frames[kFrames - 1].wall - frames[kLoadingFrame].wall;
    const int intervals = kFrames - 1 - int(kLoadingFrame);
    EXPECT_GE(paced, std::chrono::milliseconds(intervals * 1000 / 60 * 8 / 10))
        << "frames rushed after the message";
}

TEST(MessageClock, StandsStillWhileThePlayerReadsForHalfASecond) {
    RunWithMessageOpenFor(std::chrono::milliseconds(500));
    ExpectTheClockStoodStill();
    ExpectTheFramesKeptTheirPace();
}

// A glance shorter than the pacing's slack: the frames must not rush to
// make up for it.
TEST(MessageClock, StandsStillWhileThePlayerGlancesAtIt) {
    RunWithMessageOpenFor(std::chrono::milliseconds(90));
    ExpectTheClockStoodStill();
    ExpectTheFramesKeptTheirPace();
}

}  // namespace
}  // namespace velmorine
