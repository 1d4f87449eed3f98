// The WAV decoder trusts the length fields of a file's chunks and allocates
// what they claim before reading, so a damaged 100-byte file can ask for
// gigabytes. Samples are loaded from memory, and before that every length
// is cut down to the bytes that are really there.
#pragma once

#include <cstdint>
#include <vector>

namespace velmorine::audio {

// For a RIFF file, shortens the RIFF length and each chunk length that runs
// past the end of the bytes. Any other data, and well-formed files, are left
// as they are.
void TrimWaveLengths(std::vector<uint8_t>& bytes);

}  // namespace velmorine::audio
