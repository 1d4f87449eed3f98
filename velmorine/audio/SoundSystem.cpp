#include "velmorine/audio/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "velmorine/audio/AudioEnvironment.h"
#include "velmorine/audio/HandleTable.h"
#include "velmorine/audio/MusicLoading.h"
#include "velmorine/audio/SampleDecoding.h"
#include "velmorine/core/FileAccess.h"

namespace velmorine::audio {
namespace {

// A burst of shots, hits and bursts in one moment stays far below this; if
// ever every channel is busy, the mixer grows rather than cut a sound off.
constexpr int kChannels = 32;
constexpr int kMaxChannels = 512;
// 1024 frames at 44.1 kHz is about 23 ms from a shot to its sound.
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
// The MIDI synthesiser's gain follows the music volume, and at full volume a
// single loud voice already clips; a quarter leaves room for the samples.
constexpr int kMusicVolume = MIX_MAX_VOLUME / 4;
// Several minutes of CD-quality sound; a larger sample file is refused.
constexpr Sint64 kMaxSampleBytes = 64 << 20;

enum class DeviceState { kClosed, kOpen, kFailed };

struct Sound;
void Release(Sound& sound);

// Released when the library is unloaded as well: this object is made at the
// first sound call, after the library's own globals, so it goes before them
// and the device is closed before SDL itself is shut down.
struct Sound {
    DeviceState device = DeviceState::kClosed;
    HandleTable<Mix_Chunk> samples;
    int channels = 0;
    Mix_Music* music = nullptr;
    SDL_RWops* musicFile = nullptr;  // read by the music while it lives

    ~Sound() { Release(*this); }
};

Sound& State() {
    static Sound sound;
    return sound;
}

bool IsOpen() {
    return State().device == DeviceState::kOpen;
}

bool Refuse(const char* what) {
    std::fprintf(stderr, "Velmorine: %s (%s); sound is off\n", what, SDL_GetError());
    State().device = DeviceState::kFailed;
    return false;
}

// The whole file, or nothing when it cannot be read or is too large.
std::optional<std::vector<uint8_t>> ReadSampleFile(const std::string& path) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(in);
    std::optional<std::vector<uint8_t>> bytes;
    if (size < 0 || size > kMaxSampleBytes) {
        SDL_SetError("not a readable file of at most %d MiB",
                     static_cast<int>(kMaxSampleBytes >> 20));
    } else {
        bytes.emplace(static_cast<size_t>(size));
        if (size > 0 && SDL_RWread(in, bytes->data(), bytes->size(), 1) != 1) {
            bytes.reset();
        }
    }
    SDL_RWclose(in);
    return bytes;
}

void UseDriverAndSoundFontsFromEnvironment() {
    const EnvLookup env = [](const char* name) { return SDL_getenv(name); };
    if (const auto driver = ChooseAudioDriver(env)) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver->c_str());
    }
    const FileExists exists = [](const std::string& path) {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr) {
            return false;
        }
        SDL_RWclose(file);
        return true;
    };
    if (const auto fonts = ChooseSoundFonts(env, exists)) {
        Mix_SetSoundFonts(fonts->c_str());
    }
}

void FreeMusic(Sound& sound) {
    if (sound.music == nullptr) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(sound.music);
    SDL_RWclose(sound.musicFile);
    sound.music = nullptr;
    sound.musicFile = nullptr;
}

void Release(Sound& sound) {
    const bool open = sound.device == DeviceState::kOpen;
    FreeMusic(sound);
    if (open) {
        Mix_HaltChannel(-1);
    }
    for (Mix_Chunk* chunk : sound.samples.TakeAll()) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    if (open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    sound.channels = 0;
    sound.device = DeviceState::kClosed;
}

// The MIDI synthesiser under the mixer runs an OpenMP thread pool whose
// threads outlive the synthesiser. When the game releases the engine, the
// runtime of those threads would be unloaded with it while they still run,
// and the process would crash on its way out; kept loaded, they stay idle
// until the process ends.
void KeepTheSynthesiserThreadsRuntimeLoaded() {
#if defined(__linux__)
    static void* const runtime = dlopen("libgomp.so.1", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    (void)runtime;
#endif
}

}  // namespace

bool Open() {
    Sound& sound = State();
    if (sound.device != DeviceState::kClosed) {
        return IsOpen();
    }
    KeepTheSynthesiserThreadsRuntimeLoaded();
    UseDriverAndSoundFontsFromEnvironment();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Refuse("cannot start audio");
    }
    // Without MIDI support only the music is lost; PlayMusic reports it.
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Refuse("no sound device");
    }
    sound.channels = Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(kMusicVolume);
    sound.device = DeviceState::kOpen;
    return true;
}

uint32_t LoadSample(const char* file) {
    Sound& sound = State();
    if (!IsOpen() || file == nullptr) {
        return sound.samples.Add(nullptr);
    }
    Mix_Chunk* chunk = nullptr;
    if (auto bytes = ReadSampleFile(NativePath(file))) {
        chunk = DecodeSample(*bytes);
    }
    if (chunk == nullptr) {
        std::fprintf(stderr, "Velmorine: cannot load sound \"%s\": %s\n", file, SDL_GetError());
    }
    return sound.samples.Add(chunk);
}

void PlaySample(uint32_t sample) {
    Sound& sound = State();
    Mix_Chunk* chunk = IsOpen() ? sound.samples.Find(sample) : nullptr;
    if (chunk == nullptr) {
        return;
    }
    while (Mix_PlayChannel(-1, chunk, 0) < 0 && sound.channels < kMaxChannels) {
        sound.channels = Mix_AllocateChannels(sound.channels * 2);
    }
}

void PlayMusic(const char* file, bool loop) {
    if (!IsOpen() || file == nullptr) {
        return;
    }
    StopMusic();
    // The file is read whole for the check, and the music keeps a stream of
    // its own over the file while it plays.
    const std::string path = NativePath(file);
    std::string why;
    SDL_RWops* in = nullptr;
    Mix_Music* music = nullptr;
    if (const auto bytes = ReadSampleFile(path); !bytes) {
        why = SDL_GetError();
    } else if (in = SDL_RWFromFile(path.c_str(), "rb"); in == nullptr) {
        why = SDL_GetError();
    } else {
        music = LoadCheckedMusic({bytes->data(), bytes->size()}, in, why);
    }
    if (music == nullptr) {
        std::fprintf(stderr, "Velmorine: cannot load music \"%s\": %s\n", file, why.c_str());
        if (in != nullptr) {
            SDL_RWclose(in);
        }
        return;
    }
    State().music = music;
    State().musicFile = in;
    Mix_PlayMusic(music, loop ? -1 : 0);
}

void StopMusic() {
    FreeMusic(State());
}

void Shutdown() {
    Release(State());
}

}  // namespace velmorine::audio
