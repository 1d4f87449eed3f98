#include "velmorine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace velmorine::audio {
namespace {

// The gain is back up to within a third of the way after this long.
constexpr float kReleaseSeconds = 0.08f;

}  // namespace

Limiter::Limiter(int sampleRate)
    // Within the look-ahead the gain covers all but e^-5 (0.7 %) of the way
    // down, so the frame that needs it finds it (nearly) there.
    : attack_(1.0f - std::exp(-5.0f / float(kLookAhead))),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(sampleRate, 1))))) {}

void Limiter::Process(float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        const float peak = std::max(std::fabs(left), std::fabs(right));
        // A NaN or infinite sum is no sound: it leaves as silence.
        const bool finite = std::isfinite(peak);
        const Held in{finite ? left : 0.0f, finite ? right : 0.0f,
                      finite && peak > kCeiling ? kCeiling / peak : 1.0f};
        const Held out = held_[next_];
        held_[next_] = in;
        next_ = (next_ + 1) % kLookAhead;

        // The lowest gain any frame held needs, the new one included.
        float lowest = 1.0f;
        for (const Held& h : held_) {
            lowest = std::min(lowest, h.need);
        }
        gain_ += (lowest - gain_) * (lowest < gain_ ? attack_ : release_);
        // The last 0.7 % of the way, should it be missing, is taken at once.
        const float gain = std::min(gain_, out.need);
        left = out.left * gain;
        right = out.right * gain;
    }
}

}  // namespace velmorine::audio
