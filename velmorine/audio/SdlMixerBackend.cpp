// The engine's sound on SDL and SDL_mixer: the library's device, with its
// channels left unused (the engine mixes the samples itself and adds them
// after the library's own mix), its decoders, and the platform's music
// route (MusicRoute.h).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "velmorine/audio/AudioEnvironment.h"
#include "velmorine/audio/SampleDecoding.h"
#include "velmorine/audio/SoundBackend.h"
#include "velmorine/core/QuietStandardError.h"

namespace velmorine::audio {
namespace {

EnvLookup Environment() {
    return [](const char* name) { return SDL_getenv(name); };
}

void UseDriverFromEnvironment() {
    if (const auto driver = ChooseAudioDriver(Environment())) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver->c_str());
    }
}

std::vector<std::string> SoundFontsFromEnvironment() {
    const FileExists exists = [](const std::string& path) {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr) {
            return false;
        }
        SDL_RWclose(file);
        return true;
    };
    return SoundFontList(Environment(), exists);
}

struct Mixing {
    SoundBackend::Render render = nullptr;
    void* state = nullptr;
};

// The library's post-mix callback, after it has mixed what it plays itself
// (at most its own music route).
void PostMix(void* mixing, Uint8* stream, int bytes) {
    const Mixing& to = *static_cast<const Mixing*>(mixing);
    // 16-bit stereo: four bytes a frame.
    to.render(to.state, reinterpret_cast<int16_t*>(stream), size_t(bytes) / 4);
}

class SdlMixerBackend final : public SoundBackend {
  public:
    bool Open(int sampleRate, size_t bufferFrames, std::string* why) override {
        UseDriverFromEnvironment();
        // The music player plays on the library's built-in synthesiser and
        // the instrument patches, never on FluidSynth or the system's MIDI
        // devices where a system's build of the library has them. Set
        // before the device's thread starts, which reads the hints.
        SDL_SetHint("SDL_MIXER_DISABLE_FLUIDSYNTH", "1");
        SDL_SetHint("SDL_MIXER_DISABLE_NATIVEMIDI", "1");
        bool started = false;
        bool opened = false;
        {
            // The system's sound libraries say why each device they try
            // fails; the user gets the engine's one line instead.
            const QuietStandardError quiet;
            started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            // Always opened so: the library converts for the hardware.
            opened = started && Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, int(bufferFrames),
                                                    nullptr, 0) == 0;
        }
        if (!started) {
            *why = std::string("cannot start audio (") + SDL_GetError() + ")";
            return false;
        }
        if (!opened) {
            *why = std::string("no sound device (") + SDL_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The samples are mixed by the engine, not on the library's channels.
        Mix_AllocateChannels(0);
        return true;
    }

    void Mix(Render render, void* state) override {
        mixing_ = Mixing{render, state};
        Mix_SetPostMix(PostMix, &mixing_);
    }

    void Close() override {
        // The library keeps its post-mix callback across closing and
        // opening the device: the next device would call it before the
        // engine's mix is ready.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixing_ = Mixing{};
    }

    std::optional<SampleFrames> DecodeSample(std::vector<uint8_t>& bytes,
                                             FileRefusal* why) override {
        Mix_Chunk* chunk = audio::DecodeSample(bytes, why);
        if (chunk == nullptr) {
            return std::nullopt;
        }
        // Decoded to the device's 16-bit stereo: four bytes a frame.
        SampleFrames frames;
        frames.samples.resize(size_t(chunk->alen / 4) * 2);
        std::copy_n(chunk->abuf, frames.samples.size() * sizeof(int16_t),
                    reinterpret_cast<uint8_t*>(frames.samples.data()));
        Mix_FreeChunk(chunk);
        return frames;
    }

    // The platform's own route, or the one VELMORINE_MUSIC names.
    std::unique_ptr<MusicRoute> MakeMusic(int sampleRate) override {
        MusicRouteSetup setup{sampleRate, SoundFontsFromEnvironment(), PlayerInstruments(), {}, {}};
        const std::string named = ChooseMusicRoute(Environment());
        if (!named.empty()) {
            if (auto route = MakeMusicRoute(named, setup)) {
                return route;
            }
            std::fprintf(stderr, "Velmorine: no music route \"%s\"; the music plays on the %s\n",
                         named.c_str(), MusicRoutes().front().name);
        }
        return MusicRoutes().front().make(std::move(setup));
    }

  private:
    Mixing mixing_;
};

}  // namespace

std::unique_ptr<SoundBackend> MakeSdlMixerBackend() {
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace velmorine::audio
