/*
 * Makes, filters and levels mono sample buffers, then packs them as WAV bytes. A buffer carries no
 * rate of its own, so every duration and time function relies on kSampleRate. Sources create
 * buffers, filters and envelopes return changed ones, and MixInto layers them. Filter state starts
 * from zero on each call, so a sound must be filtered whole, not in pieces.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Bytes.h"

namespace assetgen {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDt = 1.0f / kSampleRate;

// Rounds to the nearest sample: 0.015 s is 330.75, hence 331. Negative times would wrap to a huge
// count.
size_t SamplesFor(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}

}  // namespace

Signal Silence(float seconds) {
    return Signal(SamplesFor(seconds), 0.0f);
}

// Sums without clipping, so results may pass 1 until scaled later. `part` must not be `into`
// itself, which changes while being read.
void MixInto(Signal& into, const Signal& part, float at, float gain) {
    size_t start = SamplesFor(at);
    if (into.size() < start + part.size()) {
        into.resize(start + part.size(), 0.0f);
    }
    for (size_t i = 0; i < part.size(); ++i) {
        into[start + i] += part[i] * gain;
    }
}

Signal Tone(float seconds, int shape, const std::function<float(float)>& frequency,
            const std::function<float(float)>& level) {
    Signal s(SamplesFor(seconds));
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i * kDt;
        float v = 0.0f;
        switch (shape) {
            case 0:
                v = std::sin(kTwoPi * phase);
                break;
            case 1:
                v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case 2:
                v = 2.0f * phase - 1.0f;
                break;
            default:
                v = phase < 0.5f ? 1.0f : -1.0f;
                break;
        }
        s[i] = v * level(t);
        // Phase counts turns and accumulates, so a gliding frequency bends the wave without jumps.
        // Wrapping to 0..1 is what the shapes above expect.
        phase += frequency(t) * kDt;
        phase -= std::floor(phase);
    }
    return s;
}

Signal WhiteNoise(float seconds, Rng& rng) {
    Signal s(SamplesFor(seconds));
    for (float& v : s) {
        v = rng.Signed();
    }
    return s;
}

Signal LowPass(const Signal& in, const std::function<float(float)>& cutoff) {
    Signal out(in.size());
    float y1 = 0.0f, y2 = 0.0f;  // two poles for a steeper slope
    for (size_t i = 0; i < in.size(); ++i) {
        // The cutoff must not be negative, or `a` does too and the output runs away. At 300 Hz it
        // is about 0.082.
        float a = 1.0f - std::exp(-kTwoPi * cutoff(i * kDt) * kDt);
        y1 += a * (in[i] - y1);
        y2 += a * (y1 - y2);
        out[i] = y2;
    }
    return out;
}

Signal HighPass(const Signal& in, float cutoff) {
    Signal out(in.size());
    float a = 1.0f - std::exp(-kTwoPi * cutoff * kDt);
    float low = 0.0f;
    for (size_t i = 0; i < in.size(); ++i) {
        low += a * (in[i] - low);
        out[i] = in[i] - low;
    }
    return out;
}

Signal BandPass(const Signal& in, const std::function<float(float)>& centre, float q) {
    Signal out(in.size());
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        // The cap, about 9922 Hz, stays below half the sample rate, past which sin(w) and so alpha
        // would turn negative.
        float w = kTwoPi * std::min(centre(i * kDt), kSampleRate * 0.45f) * kDt;
        float alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        float b0 = alpha / a0, b2 = -alpha / a0;
        float a1 = -2.0f * std::cos(w) / a0, a2 = (1.0f - alpha) / a0;
        float y = b0 * in[i] + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = in[i], y2 = y1, y1 = y;
        out[i] = y;
    }
    return out;
}

Signal Shaped(Signal s, const std::function<float(float)>& level) {
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] *= level(i * kDt);
    }
    return s;
}

std::function<float(float)> Hit(float attack, float decayTime) {
    // Both branches meet at 1 when t equals attack. A zero attack skips the division.
    return [=](float t) {
        if (t < attack) {
            return t / attack;
        }
        return std::exp(-(t - attack) / decayTime);
    };
}

Signal Normalised(Signal s, float rms, float peak) {
    const size_t fadeIn = SamplesFor(0.002f), fadeOut = SamplesFor(0.015f);
    for (size_t i = 0; i < s.size(); ++i) {
        float k = 1.0f;
        if (i < fadeIn) {
            k = static_cast<float>(i) / fadeIn;
        }
        // Added rather than subtracted, since the unsigned size would wrap for sounds shorter than
        // the fade.
        if (i + fadeOut > s.size()) {
            k = std::min(k, static_cast<float>(s.size() - i) / fadeOut);
        }
        s[i] *= k;
    }
    const size_t window = SamplesFor(0.05f);
    double best = 0.0, sum = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A running sum of squares over the last 50 ms; doubles keep its rounding error small.
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= window) {
            sum -= static_cast<double>(s[i - window]) * s[i - window];
        }
        best = std::max(best, sum);
    }
    float loud = static_cast<float>(std::sqrt(std::max(best, 1e-12) / window));
    float top = 0.0f;
    for (float v : s) {
        top = std::max(top, std::fabs(v));
    }
    // With loudest RMS 0.2 and peak 1, targets 0.35 and 0.89 give min(1.75, 0.89): the peak limit
    // wins.
    float gain = std::min(rms / loud, peak / std::max(top, 1e-9f));
    for (float& v : s) {
        v *= gain;
    }
    return s;
}

std::vector<uint8_t> EncodeWav16(const Signal& s) {
    Bytes b;
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    b.Text("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    b.U32le(36 + dataBytes);
    b.Text("WAVE");
    b.Text("fmt ");
    b.U32le(16);
    b.U16le(1);  // PCM
    b.U16le(1);  // mono
    b.U32le(kSampleRate);
    b.U32le(kSampleRate * 2);
    b.U16le(2);
    b.U16le(16);
    b.Text("data");
    b.U32le(dataBytes);
    for (float v : s) {
        // Clamping comes first because a larger value would wrap in 16 bits and flip sign.
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        b.U16le(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return b.Data();
}

}  // namespace assetgen
