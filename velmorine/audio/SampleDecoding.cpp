#include "velmorine/audio/SampleDecoding.h"

#include "velmorine/audio/ChunkLengths.h"

namespace velmorine::audio {

Mix_Chunk* DecodeSample(std::vector<uint8_t>& bytes) {
    TrimChunkLengths(bytes);
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (in == nullptr) {
        SDL_SetError("empty file");
        return nullptr;
    }
    // Closed here: the decoder does not close every stream it gives up on.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(in, 0);
    SDL_RWclose(in);
    return chunk;
}

}  // namespace velmorine::audio
