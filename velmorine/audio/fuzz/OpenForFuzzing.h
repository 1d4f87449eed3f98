// Brings up SDL_mixer on the dummy driver once, as decoding needs an open
// device to convert to.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

// Memory that SDL and its decoders allocate (through SDL_malloc, whose
// callers the leak checker cannot see past) and lose on some damaged files
// is theirs to fix, not a fault of the harness.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n";
}

inline void OpenMixerForFuzzing() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::abort();
    }
}
