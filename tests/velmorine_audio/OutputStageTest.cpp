// The engine's output stage on its own: the voices' headroom, and the
// limiter that keeps any sum below full scale without touching what fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/velmorine_audio/AllocationCount.h"
#include "tests/velmorine_audio/RescanLimiter.h"
#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/audio/AudioEnvironment.h"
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

// A NaN or an infinity in either channel, alone or with the other, makes
// the whole frame silence; every other frame passes untouched.
TEST(Limiter, ANonFiniteValueInEitherChannelLeavesAsASilentFrame) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float left;
        float right;
    } cases[] = {
        {"NaN left", kNaN, 0.2f},    {"NaN right", 0.2f, kNaN},   {"+inf left", kInf, 0.2f},
        {"-inf right", 0.2f, -kInf}, {"NaN and inf", kNaN, kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr size_t kFrames = 200;
        constexpr size_t kBad = 100;
        std::vector<float> out(kFrames * 2, 0.2f);
        out[2 * kBad] = c.left;
        out[2 * kBad + 1] = c.right;
        Limiter limiter(kRate);
        limiter.Process(out.data(), kFrames);
        for (size_t i = Limiter::kLookAhead * 2; i < out.size(); ++i) {
            const bool silent = i / 2 == kBad + Limiter::kLookAhead;
            ASSERT_EQ(out[i], silent ? 0.0f : 0.2f) << "sample " << i;
        }
    }
}

// Random sums of every loudness with edge values among them, in buffers
// of random length: the limiter gives what looking through all its held
// frames for every frame gives, bit for bit.
TEST(Limiter, ItsWindowGivesWhatRescanningTheHeldFramesGives) {
    std::mt19937 random(20261219);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, 99);
    const float edges[] = {Limiter::kCeiling,
                           std::nextafter(Limiter::kCeiling, 2.0f),
                           -Limiter::kCeiling,
                           0.0f,
                           -0.0f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    std::vector<float> signal(2 * 200000);
    float loudness = 1.0f;
    for (size_t i = 0; i < signal.size(); ++i) {
        if (pick(random) == 0 && pick(random) < 5) {
            loudness = std::exp2(float(pick(random) % 7) - 2.0f);  // 0.25 to 16
        }
        const int roll = pick(random);
        signal[i] =
            roll == 0 ? edges[size_t(pick(random)) % std::size(edges)] : unit(random) * loudness;
    }
    auto window = signal;
    auto rescan = signal;
    Limiter limiter(kRate);
    testing::RescanLimiter reference(kRate);
    for (size_t done = 0; done < signal.size() / 2;) {
        const size_t n = std::min(signal.size() / 2 - done, size_t(1 + pick(random) * 20));
        limiter.Process(window.data() + 2 * done, n);
        reference.Process(rescan.data() + 2 * done, n);
        done += n;
    }
    for (size_t i = 0; i < signal.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(window[i]), std::bit_cast<uint32_t>(rescan[i]))
            << "sample " << i << ": " << window[i] << " vs " << rescan[i];
    }
}

// Music that a function makes, as a route of its own.
template <typename Add>
class MusicOf final : public MusicRoute {
  public:
    explicit MusicOf(Add add) : add_(add) {}
    bool Play(const std::string&, std::vector<uint8_t>, bool, std::string*) override {
        return true;
    }
    void Stop() override {}
    void Render(float* stereo, size_t frames) override { add_(stereo, frames); }
    bool IsSounding() const override { return true; }

  private:
    Add add_;
};

std::vector<int16_t> Render(OutputStage& stage, size_t frames, MusicRoute* music = nullptr) {
    std::vector<int16_t> stream(frames * 2, 0);
    stage.Render(stream.data(), frames, music);
    return stream;
}

TEST(OutputStage, AddsVoicesWithHeadroomToWhatIsThereAndEndsThem) {
    OutputStage stage(kRate);
    const std::vector<int16_t> voice(2 * 100, 30000);  // 100 frames
    stage.Play(voice.data(), 100);
    stage.Play(voice.data(), 50);
    stage.Play(nullptr, 10);
    const size_t frames = 100 + Limiter::kLookAhead;
    std::vector<int16_t> stream(frames * 2, -2000);  // what the library mixed
    MusicOf music([](float* stereo, size_t n) {
        for (size_t i = 0; i < n * 2; ++i) {
            stereo[i] += 0.125f;  // the music: 4096
        }
    });
    stage.Render(stream.data(), frames, &music);
    // Both voices at half their level, the music and what was there:
    // 2 x 15000 + 4096 - 2000 is above the ceiling and comes out limited.
    const size_t lead = Limiter::kLookAhead;
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_LE(std::abs(stream[2 * i]), int(Limiter::kCeiling * 32768) + 1) << "frame " << i;
    }
    EXPECT_GT(stream[2 * (lead + 40)], int(0.95 * Limiter::kCeiling * 32768));
    EXPECT_EQ(stream[0], 0);  // the limiter's look-ahead
    // The voices have ended: silence in, silence out.
    const auto after = Render(stage, 3 * Limiter::kLookAhead);
    for (size_t i = 2 * Limiter::kLookAhead; i < after.size(); ++i) {
        ASSERT_EQ(after[i], 0) << "sample " << i;
    }
}

// 512 voices sound at once and no more: those started beyond them are
// dropped, and once they end new ones start. Each voice is a constant
// level of 1, so the mix counts the voices.
TEST(OutputStage, SoundsAtMostTheCapOfVoicesAtOnce) {
    constexpr size_t kFrames = 400;
    constexpr size_t kLead = Limiter::kLookAhead;
    const int cap = int(OutputStage::kMaxVoices);
    const std::vector<int16_t> voice(2 * kFrames, 2);  // 1 at half level
    OutputStage stage(kRate);
    for (size_t i = 0; i < OutputStage::kMaxVoices + 100; ++i) {
        stage.Play(voice.data(), kFrames);
    }
    EXPECT_EQ(Render(stage, 200 + kLead)[2 * (kLead + 10)], cap);
    for (int i = 0; i < 10; ++i) {
        stage.Play(voice.data(), kFrames);  // while the first ones sound
    }
    const auto full = Render(stage, 100);
    EXPECT_EQ(*std::max_element(full.begin(), full.end()), cap);
    const auto ending = Render(stage, 200);
    EXPECT_EQ(ending[0], cap);
    EXPECT_EQ(ending[2 * 100], 0) << "the voices started beyond the cap sound";
    stage.Play(voice.data(), kFrames);
    EXPECT_EQ(Render(stage, 200)[2 * (kLead + 10)], 1) << "a voice after the first ones ended";
}

// The device's callback allocates nothing: the output stage with as many
// voices as there is room for, more handed over than that, and a buffer
// longer than the sum holds at once, over this platform's own music route
// as the device's callback calls it, while a tune sounds, is stopped and
// fades, and is replaced (the synthesiser's own C allocations aside).
TEST(OutputStage, RendersWithoutAllocating) {
    const std::vector<int16_t> voice(2 * 5000, 100);
    OutputStage stage(kRate);
    const std::vector<std::string> fonts =
        SoundFontList([](const char* name) { return std::getenv(name); },
                      [](const std::string& path) { return std::ifstream(path).good(); });
    const auto route = MakeMusicRoute(kRate, fonts);
    std::string why;
    ASSERT_TRUE(route->Play("tune.mid", testing::MidiBytes(80, {60, 64, 67, 72}, 2), true, &why))
        << why;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fonts.empty() && !route->IsSounding() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fonts.empty() || route->IsSounding()) << "the tune never sounded";
    std::vector<int16_t> stream(2 * 3 * OutputStage::kBlockFrames, 0);
    for (int buffer = 0; buffer < 6; ++buffer) {
        for (size_t i = 0; i < OutputStage::kMaxVoices; ++i) {
            stage.Play(voice.data(), 1000 + 1000 * i % 4000);
        }
        if (buffer == 3) {
            route->Stop();  // the next buffer fades it out
        }
        const size_t frames = buffer == 1 ? stream.size() / 2 : 1024;
        const size_t allocations =
            testing::AllocationsOf([&] { stage.Render(stream.data(), frames, route.get()); });
        EXPECT_EQ(allocations, 0u) << "buffer " << buffer;
        if (buffer == 4) {
            ASSERT_TRUE(route->Play("tune.mid", testing::MidiBytes(81, {60, 67}, 2), true, &why));
        }
    }
}

// The frame thread hands voices over as fast as it can while the device's
// thread renders without pause, so that the device often finds the
// hand-over busy: a voice is taken only with the lock held, which the
// thread sanitizer checks (a fault shows as its report, or a crash). Each
// voice is one frame that comes out as 1, so no more is heard than was
// handed over.
TEST(OutputStage, VoicesHandedOverWhileTheDeviceRenders) {
    static const int16_t kVoice[2] = {2, 2};
    OutputStage stage(kRate);
    std::atomic<bool> done{false};
    long heard = 0;
    std::thread device([&] {
        std::vector<int16_t> stream(2 * 256);
        // Once more after the last voice, and long enough for the
        // limiter's delay.
        for (int after = 0; after < 4; after += done ? 1 : 0) {
            std::fill(stream.begin(), stream.end(), int16_t(0));
            stage.Render(stream.data(), stream.size() / 2, nullptr);
            for (size_t i = 0; i < stream.size(); i += 2) {
                heard += stream[i];
            }
        }
    });
    constexpr long kVoices = 20000;
    for (long i = 0; i < kVoices; ++i) {
        stage.Play(kVoice, 1);
    }
    done = true;
    device.join();
    EXPECT_GT(heard, 0);
    EXPECT_LE(heard, kVoices);
}

// A buffer longer than the stage sums at once comes out as the same buffer
// rendered in pieces would.
TEST(OutputStage, RendersALongBufferInPieces) {
    const size_t frames = 3 * OutputStage::kBlockFrames + 17;
    std::vector<int16_t> voice(2 * frames);
    for (size_t i = 0; i < voice.size(); ++i) {
        voice[i] = int16_t((i * 7919) % 20000);
    }
    OutputStage whole(kRate);
    OutputStage pieces(kRate);
    whole.Play(voice.data(), frames);
    pieces.Play(voice.data(), frames);
    const auto once = Render(whole, frames);
    std::vector<int16_t> inPieces;
    for (size_t n : {size_t(1000), size_t(1000), frames - 2000}) {
        const auto piece = Render(pieces, n);
        inPieces.insert(inPieces.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(once, inPieces);
}

// What the music adds may be anything: a NaN in one channel reaches the
// 16-bit output as a silent frame (its conversion would be undefined).
TEST(OutputStage, MusicThatIsNotANumberComesOutSilent) {
    OutputStage stage(kRate);
    MusicOf music([](float* stereo, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            stereo[2 * i] = 0.25f;
            stereo[2 * i + 1] = i == 10 ? std::numeric_limits<float>::quiet_NaN() : 0.25f;
        }
    });
    const auto out = Render(stage, 100 + Limiter::kLookAhead, &music);
    const size_t silent = 10 + Limiter::kLookAhead;
    EXPECT_EQ(out[2 * silent], 0);
    EXPECT_EQ(out[2 * silent + 1], 0);
    EXPECT_EQ(out[2 * (silent + 1) + 1], 8192);
}

}  // namespace
}  // namespace velmorine::audio
