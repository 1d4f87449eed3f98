// Turns the bytes of a sample file into a mixer chunk, the step that
// LoadSample and the decoding fuzz target share. Needs an open mixer.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

namespace velmorine::audio {

// Trims the chunk length fields first (see ChunkLengths.h); nullptr when no
// decoder accepts the bytes, with the reason in SDL_GetError.
Mix_Chunk* DecodeSample(std::vector<uint8_t>& bytes);

}  // namespace velmorine::audio
