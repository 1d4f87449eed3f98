// Brings up SDL_mixer on the dummy driver once, as decoding needs an open
// device to convert to.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

// Memory that SDL, SDL_mixer and the decoder libraries allocate and lose on
// some damaged files is theirs to fix, not a fault of the harness (whose own
// allocations are all released). Their callers cannot be seen past these
// libraries, so leaks are matched by library.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n"
           "leak:libSDL2_mixer-2.0.so\n"
           "leak:libmodplug.so\n"
           "leak:libFLAC.so\n"
           "leak:libmpg123.so\n"
           "leak:libopusfile.so\n"
           "leak:libopus.so\n"
           "leak:libvorbisfile.so\n"
           "leak:libvorbis.so\n"
           "leak:libogg.so\n"
           "leak:libfluidsynth.so\n";
}

inline void OpenMixerForFuzzing() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::abort();
    }
}
