// The sound library's own music player as the music route: it reads the
// tune itself and plays it on its built-in synthesiser of instrument patch
// files, outside the engine's mix. The system's MIDI devices are never
// opened: the Windows and web builds of the library are made without its
// route to them, and a system's build is told not to use it (the backend
// sets that when it opens the device, SdlMixerBackend.cpp).
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "velmorine/audio/MusicRoute.h"

namespace velmorine::audio {
namespace {

#if defined(_WIN32)
// The instruments the game folder carries (the patch files of the web
// page's build, tools/windows-instruments.py), named from the game's folder,
// which is the current directory. In a web page the player finds the
// page's own at its default place, and elsewhere it takes its own default
// (or TIMIDITY_CFG).
constexpr const char* kInstruments = "data/sound/instruments/instruments.cfg";
#else
constexpr const char* kInstruments = "";
#endif

// Why the player took no tune: where its instruments cannot be read, that.
std::string WhyNotLoaded(const std::string& instruments) {
    std::string why = SDL_GetError();
    if (!instruments.empty() && SDL_getenv("TIMIDITY_CFG") == nullptr) {
        if (SDL_RWops* file = SDL_RWFromFile(instruments.c_str(), "rb")) {
            SDL_RWclose(file);
        } else {
            why = "the music's instruments (" + instruments + ") cannot be read";
        }
    }
    return why;
}

// A synthesiser inside the sound library follows the music volume, on a
// linear scale, and at full volume a single loud voice already clips. 20 of
// 128 (16 dB below full) keeps step with the synthesiser route's gain: in a
// web page the tune comes out near -29 dBFS RMS, heard in a fight, and a
// shot (a voice at half its level) stands well above it.
constexpr int kMusicVolume = 20;

class MixerMusic final : public MusicRoute {
  public:
    explicit MixerMusic(std::string instruments) : instruments_(std::move(instruments)) {
        // Named before the player starts: it reads them when MIDI starts.
        if (!instruments_.empty()) {
            Mix_SetTimidityCfg(instruments_.c_str());
        }
        // Without MIDI support only the music is lost; Play says so.
        Mix_Init(MIX_INIT_MID);
        Mix_VolumeMusic(kMusicVolume);
    }
    ~MixerMusic() override {
        Stop();
        Mix_Quit();
    }

    bool Play(const std::string&, std::vector<uint8_t> tune, bool loop, std::string* why) override {
        Stop();
        tune_ = std::move(tune);
        in_ = SDL_RWFromConstMem(tune_.data(), int(tune_.size()));
        music_ = in_ != nullptr ? Mix_LoadMUS_RW(in_, 0) : nullptr;
        if (music_ == nullptr) {
            *why = WhyNotLoaded(instruments_);
            Stop();
            return false;
        }
        // The player may refuse a tune it has loaded; the music is off then.
        if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
            *why = Mix_GetError();
            Stop();
            return false;
        }
        return true;
    }

    void Stop() override {
        if (music_ != nullptr) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        // Closed here: the library does not close every stream it gives up on.
        if (in_ != nullptr) {
            SDL_RWclose(in_);
            in_ = nullptr;
        }
        tune_.clear();
    }

    void Render(float*, size_t) override {}

    bool IsSounding() const override { return music_ != nullptr && Mix_PlayingMusic() != 0; }

  private:
    const std::string instruments_;
    std::vector<uint8_t> tune_;  // read through in_ by the music while it lives
    SDL_RWops* in_ = nullptr;
    Mix_Music* music_ = nullptr;
};

}  // namespace

std::string PlayerInstruments() {
    return kInstruments;
}

// The player reads its own instruments: no soundfont.
std::unique_ptr<MusicRoute> MakePlayerMusic(MusicRouteSetup setup) {
    return std::make_unique<MixerMusic>(std::move(setup.instruments));
}

}  // namespace velmorine::audio
