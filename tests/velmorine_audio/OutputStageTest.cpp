// The engine's output stage on its own: the voices' headroom, and the
// limiter that keeps any sum below full scale without touching what fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "velmorine/audio/Limiter.h"
#include "velmorine/audio/OutputStage.h"

namespace velmorine::audio {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> Sine(double amplitude, double frequency, size_t frames) {
    std::vector<float> stereo(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto v = float(amplitude * std::sin(2 * kPi * frequency * double(i) / kRate));
        stereo[2 * i] = v;
        stereo[2 * i + 1] = -v;
    }
    return stereo;
}

float PeakOf(const std::vector<float>& stereo, size_t firstFrame, size_t lastFrame) {
    float peak = 0;
    for (size_t i = firstFrame * 2; i < std::min(lastFrame * 2, stereo.size()); ++i) {
        peak = std::max(peak, std::fabs(stereo[i]));
    }
    return peak;
}

TEST(Limiter, LeavesWhatFitsUntouchedOnlyDelayed) {
    const auto in = Sine(0.85, 440, 8000);
    auto out = in;
    Limiter limiter(kRate);
    limiter.Process(out.data(), 3000);  // in two pieces, as buffers come
    limiter.Process(out.data() + 6000, 5000);
    for (size_t i = 0; i < Limiter::kLookAhead * 2; ++i) {
        ASSERT_EQ(out[i], 0.0f) << "sample " << i;
    }
    for (size_t i = Limiter::kLookAhead * 2; i < out.size(); ++i) {
        ASSERT_EQ(out[i], in[i - Limiter::kLookAhead * 2]) << "sample " << i;
    }
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

TEST(Limiter, KeepsLoudSumsBelowTheCeilingGlidingAndComesBack) {
    // Half a second of quiet, half a second four times over full scale
    // starting at once, then quiet again.
    const size_t half = kRate / 2;
    auto signal = Sine(0.3, 220, half);
    const auto loud = Sine(4.0, 220, half);
    signal.insert(signal.end(), loud.begin(), loud.end());
    const auto quiet = Sine(0.3, 220, kRate);
    signal.insert(signal.end(), quiet.begin(), quiet.end());
    auto out = signal;
    Limiter limiter(kRate);
    limiter.Process(out.data(), out.size() / 2);

    EXPECT_LE(PeakOf(out, 0, out.size() / 2), Limiter::kCeiling);
    // The loud part comes out near the ceiling, not crushed below it.
    EXPECT_GT(PeakOf(out, half + 1000, 2 * half), 0.85f * Limiter::kCeiling);
    // The gain goes down before the loud part leaves: the quiet frames just
    // ahead of it are already softer, and no frame jumps by more than the
    // steepest slope a full-scale 220 Hz wave has.
    const size_t loudOut = half + Limiter::kLookAhead;
    EXPECT_LT(PeakOf(out, loudOut - 20, loudOut), 0.3f * 0.5f);
    float steepest = 0;
    for (size_t i = 2; i < out.size(); i += 2) {
        steepest = std::max(steepest, std::fabs(out[i] - out[i - 2]));
    }
    EXPECT_LE(steepest, float(Limiter::kCeiling * 2 * kPi * 220 / kRate) * 1.1f);
    // Half a second after the loud part the quiet one is back at its level.
    EXPECT_NEAR(PeakOf(out, 2 * half + kRate / 2, out.size() / 2), 0.3f, 0.01f);
}

TEST(Limiter, ANonFiniteSumLeavesAsSilence) {
    std::vector<float> out(400, 0.2f);
    out[200] = std::numeric_limits<float>::quiet_NaN();
    out[201] = std::numeric_limits<float>::infinity();
    Limiter limiter(kRate);
    limiter.Process(out.data(), 200);
    for (float v : out) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::fabs(v), 0.2f);
    }
}

TEST(OutputStage, AddsVoicesWithHeadroomToWhatIsThereAndEndsThem) {
    OutputStage stage(kRate);
    const std::vector<int16_t> voice(2 * 100, 30000);  // 100 frames
    stage.Play(voice.data(), 100);
    stage.Play(voice.data(), 50);
    stage.Play(nullptr, 10);
    EXPECT_EQ(stage.VoicesPlaying(), 2u);
    const size_t frames = 100 + Limiter::kLookAhead;
    std::vector<int16_t> stream(frames * 2, -2000);  // what the library mixed
    stage.Render(stream.data(), frames, [](float* stereo, size_t n) {
        for (size_t i = 0; i < n * 2; ++i) {
            stereo[i] += 0.125f;  // the music: 4096
        }
    });
    EXPECT_EQ(stage.VoicesPlaying(), 0u);
    // Both voices at half their level, the music and what was there:
    // 2 x 15000 + 4096 - 2000 is above the ceiling and comes out limited.
    const size_t lead = Limiter::kLookAhead;
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_LE(std::abs(stream[2 * i]), int(Limiter::kCeiling * 32768) + 1) << "frame " << i;
    }
    EXPECT_GT(stream[2 * (lead + 40)], int(0.95 * Limiter::kCeiling * 32768));
    EXPECT_EQ(stream[0], 0);  // the limiter's look-ahead
    stage.Play(voice.data(), 100);
    stage.StopAll();
    EXPECT_EQ(stage.VoicesPlaying(), 0u);
}

}  // namespace
}  // namespace velmorine::audio
