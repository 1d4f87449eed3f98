// The last step of the output: a look-ahead peak limiter on the stereo sum.
// Whatever is summed into it, no sample leaves above the ceiling, and the
// gain glides down ahead of a peak and back up after it instead of cutting
// the tops off the waves (which is heard as crackle).
#pragma once

#include <array>
#include <cstddef>

namespace velmorine::audio {

class Limiter {
  public:
    // The highest magnitude that leaves the limiter, 1.0 being full scale:
    // 1 dB below it.
    static constexpr float kCeiling = 0.891f;
    // Frames a sample is held back so that the gain is down before a peak
    // leaves: about 1.5 ms at 44.1 kHz.
    static constexpr size_t kLookAhead = 64;

    explicit Limiter(int sampleRate);

    // Limits interleaved stereo frames in place; what comes out is what went
    // in kLookAhead frames earlier (silence at first), times the gain.
    void Process(float* stereo, size_t frames);

    // The smoothed gain after the last frame (1: untouched).
    float Gain() const { return gain_; }

  private:
    struct Held {
        float left = 0;
        float right = 0;
        float need = 1;  // the gain that keeps this frame within the ceiling
    };

    float attack_;   // share of the way down the gain goes per frame
    float release_;  // share of the way back up per frame
    float gain_ = 1;
    std::array<Held, kLookAhead> held_{};
    size_t next_ = 0;  // the oldest frame held, overwritten next
};

}  // namespace velmorine::audio
