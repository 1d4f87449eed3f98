// Turns the bytes of a sample file into a mixer chunk, the step that the
// SDL_mixer backend (SdlMixerBackend.cpp) and the decoding fuzz target
// share. Needs an open mixer.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

namespace velmorine::audio {

// Checks the format first (see SampleCheck.h), then trims the chunk length
// fields (see ChunkLengths.h); nullptr when the check or no decoder accepts
// the bytes, with the reason in SDL_GetError.
Mix_Chunk* DecodeSample(std::vector<uint8_t>& bytes);

}  // namespace velmorine::audio
