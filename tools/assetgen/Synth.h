// Building blocks for the synthesised sound effects: oscillators, noise,
// filters and envelopes over a mono buffer of floats at one sample rate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Noise.h"

namespace assetgen {

inline constexpr int kSampleRate = 22050;

using Signal = std::vector<float>;

Signal Silence(float seconds);
// Adds `part` into `into`, starting at `at` seconds, growing `into` if needed.
void MixInto(Signal& into, const Signal& part, float at, float gain = 1.0f);

// A tone whose frequency (Hz) and level follow functions of time (seconds).
// shape: 0 sine, 1 triangle, 2 saw, 3 square.
Signal Tone(float seconds, int shape, const std::function<float(float)>& frequency,
            const std::function<float(float)>& level);
Signal WhiteNoise(float seconds, Rng& rng);

// Filters with a cutoff that may move with time (seconds -> Hz).
Signal LowPass(const Signal& in, const std::function<float(float)>& cutoff);
Signal HighPass(const Signal& in, float cutoff);
Signal BandPass(const Signal& in, const std::function<float(float)>& centre, float q);

// Multiplies by a level that is a function of time.
Signal Shaped(Signal s, const std::function<float(float)>& level);
// An attack-then-exponential-decay envelope (seconds, time constant).
std::function<float(float)> Hit(float attack, float decayTime);

// Brings a sound to the common loudness: its loudest 50 ms have the given RMS
// level, its peak stays below `peak`, and the ends are faded to avoid clicks.
Signal Normalised(Signal s, float rms, float peak);

// 16-bit PCM mono WAV bytes.
std::vector<uint8_t> EncodeWav16(const Signal& s);

}  // namespace assetgen
