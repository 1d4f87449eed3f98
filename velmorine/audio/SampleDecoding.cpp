#include "velmorine/audio/SampleDecoding.h"

#include <string>

#include "velmorine/audio/ChunkLengths.h"
#include "velmorine/audio/SampleCheck.h"

namespace velmorine::audio {

Mix_Chunk* DecodeSample(std::vector<uint8_t>& bytes) {
    int deviceRate = 0;
    Mix_QuerySpec(&deviceRate, nullptr, nullptr);
    std::string why;
    if (!CheckSampleFormat(bytes, deviceRate, &why)) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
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
