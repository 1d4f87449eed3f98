// A reading of a WAV or AIFF sample's format before its bytes reach the
// sound library. SDL 2.30 and later free the sound twice when it converts to
// no frame at all at the device's rate (a sound of less than one frame there,
// which a sample rate far past any real one makes of a whole file), and a
// sample rate far below any real one makes the conversion ask for gigabytes.
// Such files are refused here instead, with the reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "velmorine/core/DamagedFileReasons.h"

namespace velmorine::audio {

// The sample rates a sound file may have: no real file has one outside them.
inline constexpr uint32_t kLowestSampleRate = 1000;
inline constexpr uint32_t kHighestSampleRate = 768000;

// False, with the reason in *why when `why` is given, for a WAV file (a
// "RIFF" or bare "WAVE" chunk list) or an AIFF file ("FORM") that ends inside
// its format chunk (cut short), or whose format says no channels, a sample rate outside
// kLowestSampleRate to kHighestSampleRate, blocks of no bytes, or blocks of uncompressed samples
// that do not hold one sample of each channel; or whose whole frames last
// less than one frame at `deviceRate`. True for everything else, which the
// library's own decoders judge (a file without a format chunk too).
bool CheckSampleFormat(std::span<const uint8_t> bytes, int deviceRate, FileRefusal* why);

}  // namespace velmorine::audio
