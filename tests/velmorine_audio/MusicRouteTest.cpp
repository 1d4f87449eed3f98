// The synthesiser's music route on its own, with the test as the sound
// device: how a tune stops, and what a stop or a second tune does while the
// first is still being made ready (held open by the test).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/audio/AudioEnvironment.h"
#include "velmorine/audio/MusicRoute.h"

namespace velmorine::audio {
namespace {

constexpr int kRate = 44100;
constexpr size_t kBuffer = 1024;  // frames, as the engine opens the device

std::vector<std::string> InstalledSoundFonts() {
    return SoundFontList([](const char* name) { return std::getenv(name); },
                         [](const std::string& path) { return std::ifstream(path).good(); });
}

// One device buffer of the route's music alone.
std::vector<float> RenderBuffer(MusicRoute& route) {
    std::vector<float> stereo(2 * kBuffer, 0.0f);
    route.Render(stereo.data(), kBuffer);
    return stereo;
}

float PeakOf(const std::vector<float>& stereo, size_t firstFrame, size_t lastFrame) {
    float peak = 0;
    for (size_t i = 2 * firstFrame; i < 2 * lastFrame; ++i) {
        peak = std::max(peak, std::fabs(stereo[i]));
    }
    return peak;
}

bool WaitUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class MusicRoute : public ::testing::Test {
  protected:
    void SetUp() override {
        fonts_ = InstalledSoundFonts();
        if (fonts_.empty()) {
            GTEST_SKIP() << "no General MIDI soundfont is installed";
        }
    }
    std::vector<std::string> fonts_;
};

// Stopped, the tune goes on in the device's next buffer and fades out over
// it (it is not cut, which clicks), however soon after the stop the buffer
// comes; the buffer after that is silent.
TEST_F(MusicRoute, AStoppedTuneFadesOutOverTheNextBuffer) {
    const auto route = MakeMusicRoute(kRate, fonts_);
    std::string why;
    ASSERT_TRUE(route->Play("lead.mid", testing::MidiBytes(80, {60, 64, 67, 72}, 4), true, &why))
        << why;
    ASSERT_TRUE(WaitUntil([&] { return route->IsSounding(); })) << "the tune never sounded";
    std::vector<float> last;
    for (int i = 0; i < 40; ++i) {
        last = RenderBuffer(*route);
    }
    route->Stop();
    // Time enough for the route to do whatever it does between buffers.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto fade = RenderBuffer(*route);
    const auto after = RenderBuffer(*route);

    const float before = PeakOf(last, kBuffer - 128, kBuffer);
    ASSERT_GT(before, 0.001f) << "the tune was not heard before the stop";
    EXPECT_LT(std::fabs(fade[0] - last[2 * kBuffer - 2]), 0.5f * before) << "a step at the stop";
    // Each eighth of the buffer at least half as loud as the fade's gain at
    // its end would leave the tune; the last one low.
    constexpr size_t kEighth = kBuffer / 8;
    for (size_t k = 0; k + 1 < 8; ++k) {
        const float gain = 1.0f - float(k + 1) / 8;
        EXPECT_GE(PeakOf(fade, k * kEighth, (k + 1) * kEighth), 0.5f * gain * before)
            << "eighth " << k + 1 << " of the fade is cut";
    }
    EXPECT_LT(PeakOf(fade, kBuffer - 32, kBuffer), 0.05f * before) << "the fade does not end low";
    EXPECT_EQ(PeakOf(after, 0, kBuffer), 0.0f) << "the tune sounds after its fade";
}

// A tune started again after a stop begins from silence, as it did the
// first time: nothing the synthesiser held from the stopped tune (its
// chorus's and reverb's tails) comes out before the first
// note. The game stops its tune at game over and starts it again with a
// new game.
TEST_F(MusicRoute, ATuneStartedAgainAfterAStopBeginsFromSilence) {
    const auto route = MakeMusicRoute(kRate, fonts_);
    const auto tune = testing::MidiBytes(80, {60, 64, 67, 72}, 4);
    const auto start = [&] {
        std::string why;
        EXPECT_TRUE(route->Play("lead.mid", tune, true, &why)) << why;
        EXPECT_TRUE(WaitUntil([&] { return route->IsSounding(); })) << "the tune never sounded";
        return RenderBuffer(*route);
    };
    const auto first = start();
    std::vector<float> last;
    for (int i = 0; i < 60; ++i) {  // well into the tune, its effects full
        last = RenderBuffer(*route);
    }
    ASSERT_GT(PeakOf(last, 0, kBuffer), 0.01f) << "the tune was not heard before the stop";
    route->Stop();
    RenderBuffer(*route);  // the fade
    const auto again = start();
    // The synthesiser's first block (64 frames) comes before the tune's
    // first note: silent the first time, and silent again.
    constexpr float kStep = 1.0f / 32768;  // the 16-bit output's smallest
    std::printf(
        "the first start's first sample %.6f, its first block's peak %.6f; "
        "started again: %.6f, %.6f\n",
        first[0], PeakOf(first, 0, 64), again[0], PeakOf(again, 0, 64));
    EXPECT_LT(std::fabs(again[0]), kStep) << "a jump at the start";
    EXPECT_LT(PeakOf(again, 0, 64), PeakOf(first, 0, 64) + kStep)
        << "sound before the first note, left from the stopped tune";
    EXPECT_GT(PeakOf(again, 64, kBuffer), 0.01f) << "the tune started again is not heard";
}

// Holds the device's rendering of a buffer open, once armed, after its
// first block, until the test lets it go.
class RenderingHold {
  public:
    void Rendering() {
        std::unique_lock lock(mutex_);
        if (!armed_) {
            return;
        }
        armed_ = false;
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
    }
    void Arm() {
        const std::lock_guard lock(mutex_);
        armed_ = true;
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool held_ = false;
};

// A device slower than the route waits for a fade: the buffer that fades a
// stopped tune out is held open, between two of its blocks, for twice as
// long as the route waits before it deletes the tune's player anyway. The
// player is deleted after that buffer, never while it is rendered, which
// the route would say (in any build), and the buffer after it is silent.
TEST_F(MusicRoute, APlayerIsDeletedOnlyBetweenTwoBuffers) {
    RenderingHold hold;
    const auto route = MakeMusicRoute(kRate, fonts_, {}, [&hold] { hold.Rendering(); });
    std::string why;
    const auto chord = testing::ChordMidiBytes(19, {36, 43, 48, 52, 55, 60, 64, 67, 72, 76}, 96);
    ASSERT_TRUE(route->Play("chord.mid", chord, true, &why)) << why;
    ASSERT_TRUE(WaitUntil([&] { return route->IsSounding(); })) << "the tune never sounded";
    RenderBuffer(*route);
    ::testing::internal::CaptureStderr();
    hold.Arm();
    std::vector<float> fade(2 * 2 * kBuffer, 0.0f);  // two blocks
    route->Stop();
    std::thread device([&] { route->Render(fade.data(), fade.size() / 2); });
    hold.WaitUntilHeld();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    hold.Release();
    device.join();
    // The route deletes the player and clears what it left, then idles.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("while the synthesiser renders"), std::string::npos) << said;
    EXPECT_GT(PeakOf(fade, kBuffer, kBuffer + 256), 0.001f)
        << "the held buffer's second block does not go on with the tune";
    EXPECT_EQ(PeakOf(RenderBuffer(*route), 0, kBuffer), 0.0f) << "the tune sounds after its fade";
}

// Holds each tune's loading until the test opens the gate.
class LoadingGate {
  public:
    void Loading() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitForLoading(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= count; });
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

// The sound device, rendering without pause on a thread of its own, and
// keeping what it rendered since the last Reset (left and right summed).
class Device {
  public:
    explicit Device(audio::MusicRoute& route) : route_(route), thread_([this] { Run(); }) {}
    ~Device() {
        done_ = true;
        thread_.join();
    }
    void Reset() {
        const std::lock_guard lock(mutex_);
        heard_.clear();
    }
    std::vector<float> Heard() {
        const std::lock_guard lock(mutex_);
        return heard_;
    }

  private:
    void Run() {
        while (!done_) {
            const auto stereo = RenderBuffer(route_);
            const std::lock_guard lock(mutex_);
            for (size_t i = 0; i < stereo.size(); i += 2) {
                heard_.push_back(stereo[i] + stereo[i + 1]);
            }
        }
    }

    audio::MusicRoute& route_;
    std::mutex mutex_;
    std::vector<float> heard_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The power of one frequency in the sound (Goertzel's filter).
double PowerAt(const std::vector<float>& sound, double frequency) {
    const double coefficient = 2 * std::cos(2 * 3.14159265358979323846 * frequency / kRate);
    double previous = 0;
    double beforePrevious = 0;
    for (float v : sound) {
        const double next = v + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = next;
    }
    return (previous * previous + beforePrevious * beforePrevious -
            coefficient * previous * beforePrevious) /
           double(std::max<size_t>(sound.size(), 1));
}

// Two tunes told apart by their pitch: one note held, an octave below
// middle C (130.8 Hz) or two above it (1046.5 Hz).
constexpr double kLowHz = 130.81;
constexpr double kHighHz = 1046.5;
const std::vector<uint8_t>& LowTune() {
    static const auto tune = testing::MidiBytes(80, {48, 48, 48, 48}, 4);
    return tune;
}
const std::vector<uint8_t>& HighTune() {
    static const auto tune = testing::MidiBytes(80, {84, 84, 84, 84}, 4);
    return tune;
}

// The last call wins even while a tune is still being made ready: a stop
// then keeps it from ever sounding, and a second tune replaces it, alone.
TEST_F(MusicRoute, AStopOrASecondTuneDuringTheLoadingIsTheLastWord) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "a second tune during the loading" : "a stop during the loading");
        LoadingGate gate;
        const auto route = MakeMusicRoute(kRate, fonts_, [&gate] { gate.Loading(); });
        Device device(*route);
        std::string why;
        ASSERT_TRUE(route->Play("low.mid", LowTune(), true, &why)) << why;
        gate.WaitForLoading(1);
        if (replaced) {
            ASSERT_TRUE(route->Play("high.mid", HighTune(), true, &why)) << why;
        } else {
            route->Stop();
        }
        gate.Open();
        if (replaced) {
            ASSERT_TRUE(WaitUntil([&] { return route->IsSounding(); })) << "no tune sounded";
        }
        // The first tune, had it started, would be heard well within this.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        device.Reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::vector<float> heard = device.Heard();
        const double low = PowerAt(heard, kLowHz);
        const double high = PowerAt(heard, kHighHz);
        std::printf("low tune %.3g, high tune %.3g\n", low, high);
        EXPECT_EQ(route->IsSounding(), replaced);
        if (replaced) {
            EXPECT_GT(high, 1e-3) << "the second tune is not heard";
            EXPECT_LT(low, 0.01 * high) << "the first tune sounds as well";
        } else {
            EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 0.0f)
                << "the stopped tune sounds";
        }
    }
}

}  // namespace
}  // namespace velmorine::audio
