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
#include "velmorine/audio/MidiCheck.h"
#include "velmorine/audio/MusicRoute.h"
#include "velmorine/audio/OutputStage.h"
#include "velmorine/audio/SampleDecoding.h"
#include "velmorine/core/DamagedFileReasons.h"
#include "velmorine/core/DamagedFiles.h"
#include "velmorine/core/FileAccess.h"
#include "velmorine/core/HandleStore.h"
#include "velmorine/core/QuietStandardError.h"

namespace velmorine::audio {
namespace {

// 1024 frames at 44.1 kHz is about 23 ms from a shot to its sound. The
// device is always opened so (the library converts for the hardware), and
// samples are decoded to it.
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
// Several minutes of CD-quality sound; a larger sample or tune file is refused.
constexpr Sint64 kMaxSoundFileBytes = 64 << 20;

enum class DeviceState { kClosed, kOpen, kFailed };

struct Sound;
void Release(Sound& sound);

// Released when the library is unloaded as well: this object is made at the
// first sound call, after the library's own globals, so it goes before them
// and the device is closed before SDL itself is shut down.
struct Sound {
    DeviceState device = DeviceState::kClosed;
    // Every load gets a new handle, even for a file loaded before, so that two
    // roles can share one file and still be told apart. A handle may stand for
    // nothing (a file that could not be read, a load without sound): it is
    // valid, and plays silence.
    HandleStore<Mix_Chunk*> samples;
    // Lives while the device is open; the device's callback uses it.
    std::unique_ptr<OutputStage> output;
    // Made at the first open and kept to the end, so that a synthesiser and
    // its soundfont are made once per process.
    std::unique_ptr<MusicRoute> music;

    ~Sound() {
        Release(*this);
        music.reset();
    }
};

Sound& State() {
    static Sound sound;
    return sound;
}

bool IsOpen() {
    return State().device == DeviceState::kOpen;
}

EnvLookup Environment() {
    return [](const char* name) { return SDL_getenv(name); };
}

bool Refuse(const char* what) {
    std::fprintf(stderr, "Velmorine: %s (%s); sound is off\n", what, SDL_GetError());
    State().device = DeviceState::kFailed;
    return false;
}

// The whole of a sample or tune file, or nothing when it cannot be read or
// is too large.
std::optional<std::vector<uint8_t>> ReadSoundFile(const std::string& path) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(in);
    std::optional<std::vector<uint8_t>> bytes;
    if (size < 0 || size > kMaxSoundFileBytes) {
        SDL_SetError("not a readable file of at most %d MiB",
                     static_cast<int>(kMaxSoundFileBytes >> 20));
    } else {
        bytes.emplace(static_cast<size_t>(size));
        if (size > 0 && SDL_RWread(in, bytes->data(), bytes->size(), 1) != 1) {
            bytes.reset();
        }
    }
    SDL_RWclose(in);
    return bytes;
}

// What the player is told about a sound or tune file that could not be used.
const FileKind kSound{"a sound", {"RIFF", "WAVE", "FORM", "OggS", "fLaC"}};
const FileKind kTune{"a tune", {"MThd"}};

void NoteDamaged(const char* file, const std::optional<std::vector<uint8_t>>& bytes,
                 const FileKind& kind, const std::string& why) {
    DamagedFiles().Note(file,
                        bytes ? RefusedFileReason(*bytes, kind, why) : UnreadableFileReason(file));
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

// The device's callback, after the sound library has mixed what it plays
// itself (at most its own music route).
void MixOutput(void* state, Uint8* stream, int bytes) {
    Sound& sound = *static_cast<Sound*>(state);
    sound.output->Render(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 4, sound.music.get());
}

void Release(Sound& sound) {
    const bool open = sound.device == DeviceState::kOpen;
    if (open) {
        // Nothing the callback reads goes before the device is closed: the
        // voices read the samples until then.
        sound.music->Stop();
        // The library keeps its post-mix callback across closing and
        // opening the device: the next device would call it before its
        // output stage is made.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        sound.music->DeviceClosed();
    }
    for (Mix_Chunk* chunk : sound.samples.TakeAll()) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    sound.output.reset();
    if (open) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    sound.device = DeviceState::kClosed;
}

// The music route's MIDI synthesiser runs an OpenMP thread pool whose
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
    UseDriverFromEnvironment();
    bool started = false;
    bool opened = false;
    {
        // The system's sound libraries say why each device they try fails;
        // the user gets the engine's one line instead.
        const QuietStandardError quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = started &&
                 Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) == 0;
    }
    if (!started) {
        return Refuse("cannot start audio");
    }
    if (!opened) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Refuse("no sound device");
    }
    // The samples are mixed by the engine's own output stage, not on the
    // library's channels.
    Mix_AllocateChannels(0);
    sound.output = std::make_unique<OutputStage>(kFrequency);
    if (sound.music == nullptr) {
        sound.music = MakeMusicRoute(kFrequency, SoundFontsFromEnvironment());
    }
    Mix_SetPostMix(MixOutput, &sound);
    sound.device = DeviceState::kOpen;
    return true;
}

uint32_t LoadSample(const char* file) {
    Sound& sound = State();
    if (!IsOpen() || file == nullptr) {
        return sound.samples.Add(nullptr);
    }
    Mix_Chunk* chunk = nullptr;
    auto bytes = ReadSoundFile(NativePath(file));
    if (bytes) {
        chunk = DecodeSample(*bytes);
    }
    if (chunk == nullptr) {
        const std::string why = SDL_GetError();
        std::fprintf(stderr, "Velmorine: cannot load sound \"%s\": %s\n", file, why.c_str());
        NoteDamaged(file, bytes, kSound, why);
    }
    return sound.samples.Add(chunk);
}

void PlaySample(uint32_t sample) {
    Sound& sound = State();
    Mix_Chunk* const* found = IsOpen() ? sound.samples.Find(sample) : nullptr;
    Mix_Chunk* chunk = found != nullptr ? *found : nullptr;
    if (chunk == nullptr) {
        return;
    }
    // Decoded to the device's 16-bit stereo: four bytes a frame.
    sound.output->Play(reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / 4);
}

void PlayMusic(const char* file, bool loop) {
    if (!IsOpen() || file == nullptr) {
        return;
    }
    StopMusic();
    // A damaged tune would lock up the sound device once it loops (see
    // MidiCheck.h): the file is read and checked whole first.
    std::string why;
    auto bytes = ReadSoundFile(NativePath(file));
    if (!bytes) {
        why = SDL_GetError();
        NoteDamaged(file, bytes, kTune, why);
    } else if (!CheckMidiFile({bytes->data(), bytes->size()}, &why)) {
        NoteDamaged(file, bytes, kTune, why);
    } else if (State().music->Play(file, std::move(*bytes), loop, &why)) {
        return;
    }
    std::fprintf(stderr, "Velmorine: cannot load music \"%s\": %s\n", file, why.c_str());
}

void StopMusic() {
    if (IsOpen()) {
        State().music->Stop();
    }
}

void Shutdown() {
    Release(State());
}

}  // namespace velmorine::audio
