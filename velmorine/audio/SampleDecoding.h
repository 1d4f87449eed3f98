// Turns the bytes of a sample file into a mixer chunk, the step that the
// SDL_mixer backend (SdlMixerBackend.cpp) and the decoding fuzz target
// share. Needs an open mixer.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "velmorine/core/DamagedFileReasons.h"

namespace velmorine::audio {

// Checks the format first (see SampleCheck.h), then trims the chunk length
// fields (see ChunkLengths.h); nullptr when the check or no decoder accepts
// the bytes, with the reason in *refusal when it is given (a decoder's
// refusal is "damaged", with the library's words).
Mix_Chunk* DecodeSample(std::vector<uint8_t>& bytes, FileRefusal* refusal = nullptr);

}  // namespace velmorine::audio
