// Reads what SDL's "disk" audio driver wrote: the raw mix, 16-bit signed
// stereo frames at the rate the engine opens the device with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmorine::testing {

inline constexpr int kOutputRate = 44100;

// Frames written so far (the driver writes at about real time, a few per
// cent slower).
size_t FramesWritten(const std::string& path);

// Waits until at least `frames` frames are written; false after timeoutSeconds.
bool WaitForFrames(const std::string& path, size_t frames, double timeoutSeconds = 30);

// The left channel of every frame.
std::vector<int16_t> ReadLeftChannel(const std::string& path);

// The largest magnitude in [first, last).
int Peak(const std::vector<int16_t>& samples, size_t first, size_t last);

// The first frame at or after `from` whose magnitude exceeds `level`, or
// samples.size().
size_t FirstAbove(const std::vector<int16_t>& samples, int level, size_t from = 0);

}  // namespace velmorine::testing
