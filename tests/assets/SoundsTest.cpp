// The sound effects: 16-bit mono PCM, short, never clipped, and all about
// equally loud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FileReading.h"

namespace assets_test {
namespace {

// Holds what `ReadWav` decodes from a file, or the reason it was refused. The test must look at
// `error` before using the rest, because the length and loudness sums divide by values taken from
// `rate`, and the end checks need at least one sample.
struct Wav {
    std::string error;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

Wav ReadWav(const std::filesystem::path& path) {
    Wav wav;
    const std::vector<uint8_t> b = ReadAll(path);
    // The size test comes first so that the header reads stay in bounds. The RIFF length leaves
    // out its own first 8 bytes, so a 1044-byte file must store 1036.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0 || Le32(b, 4) + 8 != b.size()) {
        wav.error = "not a RIFF WAVE file of the right length";
        return wav;
    }
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le32(b, at + 4);
        if (at + 8 + size > b.size()) {
            wav.error = "chunk runs past the end";
            return wav;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            // A chunk body starts at `at + 8`; the 16-byte minimum keeps the bit depth at `at +
            // 22` inside it. The other two fields are the PCM tag and the channel count.
            if (size < 16 || Le16(b, at + 8) != 1 || Le16(b, at + 10) != 1 ||
                Le16(b, at + 22) != 16) {
                wav.error = "not 16-bit mono PCM";
                return wav;
            }
            wav.rate = Le32(b, at + 12);
            format = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && format) {
            // Data counts only after a format chunk has been accepted. The bound drops an odd last
            // byte rather than reading half a sample.
            for (uint32_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<int16_t>(Le16(b, at + 8 + i)));
            }
        }
        // RIFF pads odd chunks to an even length: a size of 5 advances 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!format || wav.samples.empty()) {
        wav.error = "no format or no samples";
    }
    return wav;
}

// RMS of the loudest 50 ms, as a fraction of full scale.
double LoudestRms(const Wav& w) {
    // 50 ms is a twentieth of a second: 2205 samples at 44100 Hz, 1102 at 22050.
    const size_t window = w.rate / 20;
    double sum = 0, best = 0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
        sum += static_cast<double>(w.samples[i]) * w.samples[i];
        // Keeps a running sum of squares, dropping the sample that leaves the window, so one pass
        // is enough. A sound shorter than the window is still divided by the full window and so
        // rates quieter.
        if (i >= window) {
            sum -= static_cast<double>(w.samples[i - window]) * w.samples[i - window];
        }
        best = std::max(best, sum);
    }
    return std::sqrt(best / window) / 32768.0;
}

const char* const kSounds[] = {"fire.wav",    "reload.wav",     "ranenie.wav",  "CACODIE.wav",
                               "FireDie.wav", "SKULLATACK.wav", "CACOATAC.wav", "GAMEOVER.wav"};

TEST(Sounds, AreShortUnclippedMonoPcmAtACommonLoudness) {
    std::vector<double> loudness;
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        const Wav w = ReadWav(GameDir() / "data" / "sound" / name);
        ASSERT_TRUE(w.error.empty()) << w.error;
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 2.5);
        int peak = 0;
        for (int16_t s : w.samples) {
            // Widened to int because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LT(peak, 32000) << "at or near full scale: clipped";
        EXPECT_GT(peak, 8000) << "far too quiet";
        // no click at either end
        EXPECT_LT(std::abs(w.samples.front()), 300);
        EXPECT_LT(std::abs(w.samples.back()), 300);
        loudness.push_back(LoudestRms(w));
    }
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    // The ratio in decibels: 0.19 against 0.1 is about 5.6 and passes, while double the level is
    // about 6.02 and fails.
    EXPECT_LT(20.0 * std::log10(*loudest / *quietest), 6.0) << "loudness differs by 6 dB or more";
}

}  // namespace
}  // namespace assets_test
