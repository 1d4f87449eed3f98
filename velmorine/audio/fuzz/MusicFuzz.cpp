// Arbitrary bytes through the music loader, the way PlayMusic opens a file:
// SDL_mixer tells the format from the bytes and hands them to a decoder.
// The MIDI synthesiser reads its soundfont on every load (a fraction of a
// second) and parses the MIDI events only while playing, so it is given no
// soundfont here: the target covers the format detection and every other
// decoder that a damaged music file can reach, at full speed.
#include <cstddef>
#include <cstdint>

#include "velmorine/audio/fuzz/OpenForFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    OpenMixerForFuzzing();
    Mix_SetSoundFonts("/nonexistent/velmorine-fuzzing.sf2");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_RWops* in = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (in == nullptr) {
        return 0;  // no stream over zero bytes
    }
    if (Mix_Music* music = Mix_LoadMUS_RW(in, 0)) {
        Mix_FreeMusic(music);
    }
    SDL_RWclose(in);
    return 0;
}
