// Arbitrary bytes through the sample decoder, the way LoadSample decodes a
// file it has read: SDL_mixer picks the decoder from the bytes themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "velmorine/audio/SampleDecoding.h"
#include "velmorine/audio/fuzz/OpenForFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    OpenMixerForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (Mix_Chunk* chunk = velmorine::audio::DecodeSample(bytes)) {
        Mix_FreeChunk(chunk);
    }
    return 0;
}
