#include "velmorine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace velmorine::audio {
namespace {

// The release's time constant: after this long the gain has come back all
// but 1/e (37 %) of the way up.
constexpr float kReleaseSeconds = 0.08f;

}  // namespace

Limiter::Limiter(int sampleRate)
    // Within the look-ahead the gain covers all but e^-5 (0.7 %) of the way
    // down, so the frame that needs it finds it (nearly) there.
    : attack_(1.0f - std::exp(-5.0f / float(kLookAhead))),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(sampleRate, 1))))) {}

float Limiter::LowestNeed::Add(float need) {
    // Before the first kLookAhead frames the window holds frames of silence,
    // which need 1 and so never are the lowest: a need is at most 1.
    const uint64_t frame = frame_++;
    if (count_ > 0 && ring_[first_].frame + kLookAhead <= frame) {
        first_ = (first_ + 1) % kLookAhead;
        --count_;
    }
    while (count_ > 0 && ring_[(first_ + count_ - 1) % kLookAhead].need >= need) {
        --count_;
    }
    ring_[(first_ + count_) % kLookAhead] = Entry{frame, need};
    ++count_;
    return ring_[first_].need;
}

// A frame as it is held: a NaN or infinite value in either channel is no
// sound, and the whole frame leaves as silence.
Limiter::Held Limiter::Take(float left, float right) {
    if (!std::isfinite(left) || !std::isfinite(right)) {
        return Held{0.0f, 0.0f, 1.0f};
    }
    const float peak = std::max(std::fabs(left), std::fabs(right));
    return Held{left, right, peak > kCeiling ? kCeiling / peak : 1.0f};
}

void Limiter::Process(float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        const Held in = Take(left, right);
        const Held out = held_[next_];
        held_[next_] = in;
        next_ = (next_ + 1) % kLookAhead;

        // The lowest gain any frame held needs, the new one included.
        const float lowest = lowest_.Add(in.need);
        gain_ += (lowest - gain_) * (lowest < gain_ ? attack_ : release_);
        // The last 0.7 % of the way, should it be missing, is taken at once.
        const float gain = std::min(gain_, out.need);
        left = out.left * gain;
        right = out.right * gain;
    }
}

}  // namespace velmorine::audio
