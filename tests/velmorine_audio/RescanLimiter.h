// The limiter as it first was: for every frame it looks through all the
// frames it holds for the lowest gain they need. Kept as the reference that
// the limiter's constant-time window must match bit for bit, and as the
// baseline of its benchmark.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "velmorine/audio/Limiter.h"

namespace velmorine::testing {

class RescanLimiter {
  public:
    static constexpr float kCeiling = audio::Limiter::kCeiling;
    static constexpr size_t kLookAhead = audio::Limiter::kLookAhead;

    explicit RescanLimiter(int sampleRate)
        : attack_(1.0f - std::exp(-5.0f / float(kLookAhead))),
          release_(1.0f - std::exp(-1.0f / (0.08f * float(std::max(sampleRate, 1))))) {}

    void Process(float* stereo, size_t frames) {
        for (size_t i = 0; i < frames; ++i) {
            float& left = stereo[2 * i];
            float& right = stereo[2 * i + 1];
            const bool finite = std::isfinite(left) && std::isfinite(right);
            const float peak = finite ? std::max(std::fabs(left), std::fabs(right)) : 0.0f;
            const Held in{finite ? left : 0.0f, finite ? right : 0.0f,
                          peak > kCeiling ? kCeiling / peak : 1.0f};
            const Held out = held_[next_];
            held_[next_] = in;
            next_ = (next_ + 1) % kLookAhead;
            float lowest = 1.0f;
            for (const Held& h : held_) {
                lowest = std::min(lowest, h.need);
            }
            gain_ += (lowest - gain_) * (lowest < gain_ ? attack_ : release_);
            const float gain = std::min(gain_, out.need);
            left = out.left * gain;
            right = out.right * gain;
        }
    }

  private:
    struct Held {
        float left = 0;
        float right = 0;
        float need = 1;
    };

    float attack_;
    float release_;
    float gain_ = 1;
    std::array<Held, kLookAhead> held_{};
    size_t next_ = 0;
};

}  // namespace velmorine::testing
