// The last step of the output: a look-ahead peak limiter on the stereo sum.
// Whatever is summed into it, no sample leaves above the ceiling, and the
// gain glides down ahead of a peak and back up after it instead of cutting
// the tops off the waves (which is heard as crackle).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

    // The lowest `need` of the last kLookAhead frames, in constant time per
    // frame: the frames that may still become the lowest, oldest first, each
    // needing less than the one before it (a frame is dropped once a later
    // one needs as little, since it leaves the window first).
    class LowestNeed {
      public:
        // Adds the newest frame's need and returns the lowest in the window.
        float Add(float need);

      private:
        struct Entry {
            uint64_t frame;
            float need;
        };
        std::array<Entry, kLookAhead> ring_{};
        size_t first_ = 0;  // the oldest candidate's place in ring_
        size_t count_ = 0;
        uint64_t frame_ = 0;  // frames added so far
    };

    static Held Take(float left, float right);

    float attack_;   // share of the way down the gain goes per frame
    float release_;  // share of the way back up per frame
    float gain_ = 1;
    std::array<Held, kLookAhead> held_{};
    size_t next_ = 0;  // the oldest frame held, overwritten next
    LowestNeed lowest_;
};

}  // namespace velmorine::audio
