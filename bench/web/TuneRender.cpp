// Renders a MIDI file with the sound library's built-in MIDI player and a
// patch set's configuration into a file of raw samples (signed 16-bit,
// stereo, 44100 Hz), through SDL's disk driver at full speed, at the music
// volume given (0-128, full by default):
//     web_tune_render TUNE.mid PATCHES.cfg OUT.raw [VOLUME]
// The page plays its music with this player; music_patches.py compares the
// tune rendered with whole patch files and with the page's cut ones, and the
// Windows build's music check compares its engine's music with the page's.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s TUNE.mid PATCHES.cfg OUT.raw [VOLUME]\n", argv[0]);
        return 2;
    }
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", argv[3], 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    // The player of the patch files, not the sound-font synthesizer.
    SDL_setenv("SDL_MIXER_DISABLE_FLUIDSYNTH", "1", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_Init(MIX_INIT_MID) == 0 ||
        Mix_SetTimidityCfg(argv[2]) == 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "cannot start the sound: %s\n", SDL_GetError());
        return 1;
    }
    Mix_VolumeMusic(argc == 5 ? std::atoi(argv[4]) : MIX_MAX_VOLUME);
    Mix_Music* tune = Mix_LoadMUS(argv[1]);
    if (tune == nullptr || Mix_PlayMusic(tune, 1) != 0) {
        std::fprintf(stderr, "cannot play %s: %s\n", argv[1], Mix_GetError());
        return 1;
    }
    while (Mix_PlayingMusic() != 0) {
        SDL_Delay(5);
    }
    Mix_FreeMusic(tune);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}
