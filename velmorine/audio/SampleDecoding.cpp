/*
 * Refuses or decodes a sample in a fixed order: the format is checked against the open device's
 * rate, the chunk lengths are trimmed in place, and only then does the library's decoder see the
 * bytes.
 */
#include "velmorine/audio/SampleDecoding.h"

#include "velmorine/audio/ChunkLengths.h"
#include "velmorine/audio/SampleCheck.h"

namespace velmorine::audio {

Mix_Chunk* DecodeSample(std::vector<uint8_t>& bytes, FileRefusal* refusal) {
    int deviceRate = 0;
    Mix_QuerySpec(&deviceRate, nullptr, nullptr);
    if (!CheckSampleFormat(bytes, deviceRate, refusal)) {
        return nullptr;
    }
    TrimChunkLengths(bytes);
    // The stream reads the vector's own memory, so bytes must not be resized before the close
    // below.
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // SDL gives no stream for zero bytes.
    if (in == nullptr) {
        Refuse(refusal, FileFault::kEmpty, {});
        return nullptr;
    }
    // Closed here: the decoder does not close every stream it gives up on.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(in, 0);
    SDL_RWclose(in);
    if (chunk == nullptr) {
        Refuse(refusal, FileFault::kDamaged, SDL_GetError());
    }
    return chunk;
}

}  // namespace velmorine::audio
