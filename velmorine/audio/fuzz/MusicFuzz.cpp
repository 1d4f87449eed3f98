// Arbitrary bytes as a tune, the way PlayMusic loads a file: the structure
// check first, and only what passes it goes to the mixer's loader (both in
// LoadCheckedMusic). The MIDI synthesiser reads its soundfont on every load
// (a fraction of a second) and parses the MIDI events only while playing,
// so it is given no soundfont here: the target covers the check and the
// loader's reading of what the check lets through, at full speed. The
// playing of what passes is fuzz_music_playing's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "velmorine/audio/MusicLoading.h"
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
    std::string why;
    if (Mix_Music* music = velmorine::audio::LoadCheckedMusic({data, size}, in, why)) {
        Mix_FreeMusic(music);
    }
    SDL_RWclose(in);
    return 0;
}
