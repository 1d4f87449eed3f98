// Turns the bytes of a tune into mixer music, the step that PlayMusic and
// the music loading fuzz target share: the structure check (MidiCheck.h)
// first, and only a tune that passes it reaches the mixer's loader.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <span>
#include <string>

namespace velmorine::audio {

// `in` is a stream over the same bytes; it stays the caller's, and the
// music reads from it while it lives. nullptr when the check or the loader
// refuses the tune, with the reason in `why`.
Mix_Music* LoadCheckedMusic(std::span<const uint8_t> bytes, SDL_RWops* in, std::string& why);

}  // namespace velmorine::audio
