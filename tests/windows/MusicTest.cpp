// The music route of the Windows engine: SDL_mixer's built-in MIDI player
// on the instrument patches of the game folder, never a MIDI device of the
// system. Started from the game folder, as the game is, a tune loads,
// sounds, keeps sounding, stops and sounds again (as at every restart),
// whatever MIDI outputs the system has; started where the instruments are
// not, the route refuses the tune and says what is missing.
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

std::vector<uint8_t> Tune() {
    const std::string file = ReadFile(MUSIC_PATH);
    return {file.begin(), file.end()};
}

// The sound device open on SDL's dummy driver, in a working directory of
// the test's choice, for as long as it lives.
class OpenSound {
  public:
    explicit OpenSound(const std::string& folder) {
        GetCurrentDirectoryA(MAX_PATH, saved_);
        EXPECT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        EXPECT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0)
            << SDL_GetError();
    }
    ~OpenSound() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SetCurrentDirectoryA(saved_);
    }
    OpenSound(const OpenSound&) = delete;
    OpenSound& operator=(const OpenSound&) = delete;

  private:
    char saved_[MAX_PATH] = {};
};

TEST(WindowsMusic, TheBuiltInPlayerSoundsStopsAndSoundsAgainFromTheGameFolder) {
    const OpenSound sound(GAME_FOLDER);
    std::cout << "music decoders: " << Decoders()
              << "; MIDI outputs of the system: " << midiOutGetNumDevs() << " (none is used)\n";
    const std::vector<uint8_t> tune = Tune();
    ASSERT_GT(tune.size(), 14u) << MUSIC_PATH;
    auto started = std::chrono::steady_clock::now();
    auto route = velmorine::audio::MakeMusicRoute(44100, {});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("start " + std::to_string(round + 1) + " (a restart after the first)");
        std::string why;
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(route->Play("music.mid", tune, true, &why))
            << why << "; decoders: " << Decoders();
        // The player reads its patch files while it loads the tune.
        std::cout << "the tune loaded with its instruments in "
                  << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               asked)
                         .count()
                  << " ms\n";
        EXPECT_TRUE(route->IsSounding());
        SDL_Delay(300);
        EXPECT_TRUE(route->IsSounding()) << "0.3 s later";
        route->Stop();
        EXPECT_FALSE(route->IsSounding());
    }
    route.reset();
    // Not a speed figure: only that nothing waits on a synthesiser.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(WindowsMusic, WithoutTheInstrumentsTheTuneIsRefusedSayingSo) {
    const TempDir empty;
    const OpenSound sound(empty.path());
    auto route = velmorine::audio::MakeMusicRoute(44100, {});
    std::string why;
    EXPECT_FALSE(route->Play("music.mid", Tune(), true, &why));
    EXPECT_FALSE(route->IsSounding());
    EXPECT_EQ(why,
              "the music's instruments (data/sound/instruments/instruments.cfg) cannot be read");
}

}  // namespace
