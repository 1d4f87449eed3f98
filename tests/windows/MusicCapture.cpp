// The Windows engine's music as the player hears it, through SDL's disk
// driver (at the pace of a sound card) into a file of raw samples (signed 16-bit, stereo,
// 44100 Hz): the engine's sound opened from the game folder, as the game
// does, and the game's tune played looped until the file holds SECONDS:
//     windows_music_capture GAME_FOLDER OUT.raw SECONDS
// check-music-level.py compares it with the web page's music.
#include <windows.h>

// The program's own main, not SDL's.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "velmorine/audio/SoundSystem.h"

namespace {

long long FileBytes(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER OUT.raw SECONDS\n", argv[0]);
        return 2;
    }
    char out[MAX_PATH];
    if (GetFullPathNameA(argv[2], MAX_PATH, out, nullptr) == 0 || !SetCurrentDirectoryA(argv[1])) {
        std::fprintf(stderr, "cannot go to %s\n", argv[1]);
        return 1;
    }
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", out, 1);
    // No SDL_DISKAUDIODELAY: SDL for Windows reads its variables into one
    // buffer, and the driver's second reading would replace the file name.
    if (!velmorine::audio::Open()) {
        return 1;
    }
    velmorine::audio::PlayMusic("data/sound/music.mid", true);
    const long long wanted = static_cast<long long>(std::atof(argv[3]) * 44100) * 4;
    const DWORD deadline = GetTickCount() + 60000;
    while (FileBytes(out) < wanted && GetTickCount() < deadline) {
        SDL_Delay(5);
    }
    velmorine::audio::Shutdown();
    if (FileBytes(out) < wanted) {
        std::fprintf(stderr, "the disk driver wrote %lld of %lld bytes\n", FileBytes(out), wanted);
        return 1;
    }
    return 0;
}
