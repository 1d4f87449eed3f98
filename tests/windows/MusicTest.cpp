// The music route of the Windows engine: SDL_mixer's player with MIDI
// through the system's synthesiser. A tune loads, starts, keeps playing,
// stops and starts again, and none of it stalls. Where the system has no
// MIDI output at all (wine on a machine without a sound card), the tune
// cannot start: the player then reports that nothing plays, at once.
#include <windows.h>
// The multimedia header needs windows.h before it.
#include <mmsystem.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/windows/WindowsTestSupport.h"
#include "velmorine/audio/MusicRoute.h"

namespace {

std::string Decoders() {
    std::string names;
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) {
        names += std::string(i > 0 ? " " : "") + Mix_GetMusicDecoder(i);
    }
    return names;
}

TEST(WindowsMusic, TheSystemSynthesiserRoutePlaysStopsAndPlaysAgain) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MID);
    ASSERT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0) << SDL_GetError();
    const bool midiOutput = midiOutGetNumDevs() > 0;
    std::cout << "music decoders: " << Decoders() << "; MIDI outputs: " << midiOutGetNumDevs()
              << (midiOutput ? "" : " (the tune cannot sound here)") << "\n";

    std::string file = ReadFile(MUSIC_PATH);
    ASSERT_GT(file.size(), 14u) << MUSIC_PATH;
    const std::vector<uint8_t> tune(file.begin(), file.end());
    auto started = std::chrono::steady_clock::now();
    auto route = velmorine::audio::MakeMusicRoute(44100, {});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first start" : "started again, as at a restart");
        std::string why;
        ASSERT_TRUE(route->Play("music.mid", tune, true, &why))
            << why << "; decoders: " << Decoders();
        EXPECT_EQ(route->IsSounding(), midiOutput);
        SDL_Delay(500);
        EXPECT_EQ(route->IsSounding(), midiOutput) << "half a second later";
        route->Stop();
        EXPECT_FALSE(route->IsSounding());
    }
    route.reset();
    // Not a speed figure: only that nothing waits on a synthesiser.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
