// The engine's own mix: every playing sample (a voice), the music and
// whatever the sound library put into the buffer already, summed with
// headroom and brought out through the limiter. It runs inside the sound
// device's callback; Play and StopAll may be called from any other thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "velmorine/audio/Limiter.h"

namespace velmorine::audio {

class OutputStage {
  public:
    // Each voice plays at half its level (6 dB of headroom): a few loud
    // sounds at once stay below full scale before the limiter has to act.
    static constexpr float kVoiceGain = 0.5f;
    // Voices beyond this many at once are not started (a burst of the
    // game's is a few dozen at most).
    static constexpr size_t kMaxVoices = 512;

    // Adds music into interleaved stereo frames (1.0: full scale).
    using MusicSource = std::function<void(float* stereo, size_t frames)>;

    explicit OutputStage(int sampleRate) : limiter_(sampleRate) {}

    // Starts interleaved 16-bit stereo frames as a new voice; the frames must
    // stay valid until the voice ends or StopAll returns.
    void Play(const int16_t* frames, size_t count);
    // Ends every voice; once it returns no voice reads its frames again.
    void StopAll();
    size_t VoicesPlaying();

    // The device callback: `stream` holds interleaved 16-bit stereo frames
    // mixed by the sound library (kept at their level); the music and the
    // voices are added, and the sum leaves through the limiter.
    void Render(int16_t* stream, size_t frames, const MusicSource& music);

  private:
    struct Voice {
        const int16_t* frames;
        size_t count;
        size_t position;
    };

    std::mutex mutex_;  // guards voices_
    std::vector<Voice> voices_;
    // Used only inside Render, on the device's thread.
    std::vector<float> sum_;
    Limiter limiter_;
};

}  // namespace velmorine::audio
