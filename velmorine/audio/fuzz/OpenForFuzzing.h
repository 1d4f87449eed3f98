// Brings up SDL_mixer on the dummy driver once, as decoding needs an open
// device to convert to. Nothing is played, and the device is paused at once:
// its thread would otherwise run the mixer beside every input, and the
// fuzzer's results would then depend on how the two threads meet.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdlib>

// Memory that SDL, SDL_mixer and the decoder libraries allocate and lose on
// some damaged files is theirs to fix, not a fault of the harness (whose own
// allocations are all released). Their callers cannot be seen past these
// libraries, so leaks are matched by library. FluidSynth 2.4 and later
// allocate through GLib (its instrument-patch library registers GLib types
// once), and GLib is built without frame pointers: the stacks of those
// blocks end in GLib's allocator, so GLib's libraries are matched too.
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
           "leak:libfluidsynth.so\n"
           "leak:libinstpatch-1.0.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}

inline void OpenMixerForFuzzing() {
    // The mixer of Debian 13 loads the synthesiser when it needs it and
    // unloads it at the end, before the leak check: what the synthesiser
    // lost could then not be named by library any more. Held loaded here,
    // it stays until the process ends.
    dlopen("libfluidsynth.so.3", RTLD_LAZY);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::abort();
    }
    // The mixer does not say which device it opened: the one that plays.
    for (SDL_AudioDeviceID device = 1; device <= 16; ++device) {
        if (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING) {
            SDL_PauseAudioDevice(device, 1);
        }
    }
}
