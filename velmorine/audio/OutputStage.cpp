#include "velmorine/audio/OutputStage.h"

#include <algorithm>
#include <cmath>

namespace velmorine::audio {
namespace {

constexpr float kFullScale = 32768.0f;

int16_t ToSample(float value) {
    const float scaled = std::round(value * kFullScale);
    return int16_t(std::clamp(scaled, -kFullScale, kFullScale - 1.0f));
}

}  // namespace

void OutputStage::Play(const int16_t* frames, size_t count) {
    if (frames == nullptr || count == 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (voices_.size() < kMaxVoices) {
        voices_.push_back(Voice{frames, count, 0});
    }
}

void OutputStage::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

size_t OutputStage::VoicesPlaying() {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void OutputStage::Render(int16_t* stream, size_t frames, const MusicSource& music) {
    sum_.resize(frames * 2);
    for (size_t i = 0; i < frames * 2; ++i) {
        sum_[i] = float(stream[i]) / kFullScale;
    }
    if (music) {
        music(sum_.data(), frames);
    }
    {
        std::lock_guard lock(mutex_);
        constexpr float kScale = kVoiceGain / kFullScale;
        for (Voice& voice : voices_) {
            const size_t n = std::min(frames, voice.count - voice.position);
            const int16_t* from = voice.frames + voice.position * 2;
            for (size_t i = 0; i < n * 2; ++i) {
                sum_[i] += float(from[i]) * kScale;
            }
            voice.position += n;
        }
        std::erase_if(voices_, [](const Voice& v) { return v.position >= v.count; });
    }
    limiter_.Process(sum_.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i) {
        stream[i] = ToSample(sum_[i]);
    }
}

}  // namespace velmorine::audio
