// The engine's own mix: every playing sample (a voice), the music and
// whatever the sound library put into the buffer already, summed with
// headroom and brought out through the limiter. Render runs inside the sound
// device's callback and never allocates or waits for a lock: Play, on any
// other thread, hands its voice over, and the device's thread takes what is
// handed over when it finds the hand-over free, else at the next buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "velmorine/audio/Guarded.h"
#include "velmorine/audio/Limiter.h"
#include "velmorine/audio/MusicRoute.h"

namespace velmorine::audio {

class OutputStage {
  public:
    // Each voice plays at half its level (6 dB of headroom): a few loud
    // sounds at once stay below full scale before the limiter has to act.
    static constexpr float kVoiceGain = 0.5f;
    // Voices beyond this many at once are not started (a burst of the
    // game's is a few dozen at most).
    static constexpr size_t kMaxVoices = 512;
    // The frames summed at once; a longer buffer is rendered in pieces.
    static constexpr size_t kBlockFrames = 1024;

    explicit OutputStage(int sampleRate);

    // Starts interleaved 16-bit stereo frames as a new voice with the next
    // buffer; the frames must stay valid until the voice ends or the stage
    // is destroyed.
    void Play(const int16_t* frames, size_t count);

    // The device callback: `stream` holds interleaved 16-bit stereo frames
    // mixed by the sound library (kept at their level); the music route's
    // music (none when null) and the voices are added, and the sum leaves
    // through the limiter. Nothing is made on the way: the route is called
    // as it is.
    void Render(int16_t* stream, size_t frames, MusicRoute* music);

  private:
    struct Voice {
        const int16_t* frames;
        size_t count;
        size_t position;
    };

    // Both hold room for kMaxVoices from the start and never grow past it.
    using Voices = std::vector<Voice>;

    void TakeStartedVoices();
    void AddVoices(float* sum, size_t frames);
    void RenderBlock(int16_t* stream, size_t frames, MusicRoute* music);

    // Voices started since the device's thread last took them.
    Guarded<Voices> started_;
    // Only on the device's thread.
    Voices voices_;
    std::array<float, 2 * kBlockFrames> sum_{};
    Limiter limiter_;
};

}  // namespace velmorine::audio
