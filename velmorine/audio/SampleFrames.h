// A sample as the engine keeps and mixes it: interleaved 16-bit stereo
// frames at the sound device's rate, whatever the file held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmorine::audio {

struct SampleFrames {
    // Left, right, left, right, ...
    std::vector<int16_t> samples;

    size_t Frames() const { return samples.size() / 2; }
};

}  // namespace velmorine::audio
