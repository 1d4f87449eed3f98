/*
 * Mixes 16-bit stereo buffers in floating point and writes the result back in place. Play queues a
 * voice in started_ under its guard; Render first moves queued voices into voices_, then works
 * through the buffer in blocks. Each block sums the stream's own samples, the music and the voices
 * before the limiter and the return to 16 bits. Voices keep their position from one block to the
 * next.
 */
#include "velmorine/audio/OutputStage.h"

#include <algorithm>
#include <cmath>

namespace velmorine::audio {
namespace {

constexpr float kFullScale = 32768.0f;

int16_t ToSample(float value) {
    const float scaled = std::round(value * kFullScale);
    // 1.0 scales to 32768, one more than int16_t holds, and becomes 32767; the clamp comes before
    // the cast, which is undefined out of range.
    return int16_t(std::clamp(scaled, -kFullScale, kFullScale - 1.0f));
}

}  // namespace

OutputStage::OutputStage(int sampleRate) : limiter_(sampleRate) {
    started_.With([](Voices& started) { started.reserve(kMaxVoices); });
    voices_.reserve(kMaxVoices);
}

void OutputStage::Play(const int16_t* frames, size_t count) {
    if (frames == nullptr || count == 0) {
        return;
    }
    started_.With([&](Voices& started) {
        if (started.size() < kMaxVoices) {
            started.push_back(Voice{frames, count, 0});
        }
    });
}

// Moves the voices handed over into those playing, as many as there is
// room for; when a caller is handing one over right now, they wait for the
// next buffer.
void OutputStage::TakeStartedVoices() {
    started_.TryWith([this](Voices& started) {
        const size_t room = kMaxVoices - voices_.size();
        const size_t taken = std::min(room, started.size());
        voices_.insert(voices_.end(), started.begin(), started.begin() + ptrdiff_t(taken));
        // Voices beyond the room are dropped, not kept: with 510 playing and 5 waiting, 2 start
        // and 3 never sound.
        started.clear();
    });
}

void OutputStage::AddVoices(float* sum, size_t frames) {
    constexpr float kScale = kVoiceGain / kFullScale;
    for (Voice& voice : voices_) {
        const size_t n = std::min(frames, voice.count - voice.position);
        // Positions count frames of two samples each: after 100 frames, reading resumes at sample
        // 200.
        const int16_t* from = voice.frames + voice.position * 2;
        for (size_t i = 0; i < n * 2; ++i) {
            sum[i] += float(from[i]) * kScale;
        }
        voice.position += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.count; });
}

void OutputStage::RenderBlock(int16_t* stream, size_t frames, MusicRoute* music) {
    float* sum = sum_.data();
    for (size_t i = 0; i < frames * 2; ++i) {
        sum[i] = float(stream[i]) / kFullScale;
    }
    if (music != nullptr) {
        music->Render(sum, frames);
    }
    AddVoices(sum, frames);
    limiter_.Process(sum, frames);
    for (size_t i = 0; i < frames * 2; ++i) {
        stream[i] = ToSample(sum[i]);
    }
}

void OutputStage::Render(int16_t* stream, size_t frames, MusicRoute* music) {
    TakeStartedVoices();
    // sum_ holds one block, so 2500 frames run as 1024, 1024 and 452.
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, kBlockFrames);
        RenderBlock(stream + 2 * done, n, music);
        done += n;
    }
}

}  // namespace velmorine::audio
