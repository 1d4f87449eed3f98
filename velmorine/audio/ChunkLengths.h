// The WAV and AIFF decoders trust the length fields of a file's chunks and
// allocate what they claim before reading, so a damaged 100-byte file can
// ask for gigabytes. Samples are therefore decoded from memory, after every
// length has been cut down to the bytes that are really there.
#pragma once

#include <cstdint>
#include <vector>

namespace velmorine::audio {

// For a chunked sound file — "RIFF" (little-endian lengths), a bare "WAVE"
// chunk list, which the WAV decoder also accepts, or "FORM" (AIFF,
// big-endian) — shortens the outer length and each chunk length that runs
// past the end of the bytes. Any other data, and well-formed files, are left
// as they are.
void TrimChunkLengths(std::vector<uint8_t>& bytes);

}  // namespace velmorine::audio
