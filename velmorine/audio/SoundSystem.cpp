#include "velmorine/audio/SoundSystem.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velmorine/audio/MidiCheck.h"
#include "velmorine/audio/MusicRoute.h"
#include "velmorine/audio/OutputStage.h"
#include "velmorine/audio/SampleStore.h"
#include "velmorine/audio/SoundBackend.h"
#include "velmorine/audio/SoundFileReading.h"

namespace velmorine::audio {
namespace {

// 1024 frames at 44.1 kHz is about 23 ms from a shot to its sound. The
// device is always opened so, and samples are decoded to it.
constexpr int kFrequency = 44100;
constexpr size_t kChunkFrames = 1024;

enum class DeviceState { kClosed, kOpen, kFailed };

struct Sound;
void Release(Sound& sound);

// Released when the library is unloaded as well: this object is made at the
// first sound call, after the library's own globals, so it goes before them
// and the device is closed before SDL itself is shut down.
struct Sound {
    // Outlives what it made: the music route and the device.
    const std::unique_ptr<SoundBackend> backend = MakeSdlMixerBackend();
    DeviceState device = DeviceState::kClosed;
    SampleStore samples;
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

// The device's callback, after the sound library has mixed what it plays
// itself (at most its own music route).
void MixOutput(void* state, int16_t* stereo, size_t frames) {
    Sound& sound = *static_cast<Sound*>(state);
    sound.output->Render(stereo, frames, sound.music.get());
}

void Release(Sound& sound) {
    if (sound.device == DeviceState::kOpen) {
        // Nothing the callback reads goes before the device is closed: the
        // voices read the samples until then.
        sound.music->Stop();
        sound.backend->Close();
        sound.music->DeviceClosed();
    }
    sound.samples.Clear();
    sound.output.reset();
    sound.device = DeviceState::kClosed;
}

}  // namespace

bool Open() {
    Sound& sound = State();
    if (sound.device != DeviceState::kClosed) {
        return IsOpen();
    }
    std::string why;
    if (!sound.backend->Open(kFrequency, kChunkFrames, &why)) {
        std::fprintf(stderr, "Velmorine: %s; sound is off\n", why.c_str());
        sound.device = DeviceState::kFailed;
        return false;
    }
    sound.output = std::make_unique<OutputStage>(kFrequency);
    if (sound.music == nullptr) {
        sound.music = sound.backend->MakeMusic(kFrequency);
    }
    sound.backend->Mix(MixOutput, &sound);
    sound.device = DeviceState::kOpen;
    return true;
}

uint32_t LoadSample(const char* file) {
    Sound& sound = State();
    if (!IsOpen() || file == nullptr) {
        return sound.samples.Add(std::nullopt);
    }
    auto bytes = ReadSoundFile(file, SoundFileRole::kSound);
    std::optional<SampleFrames> frames;
    if (bytes) {
        FileRefusal refusal;
        frames = sound.backend->DecodeSample(*bytes, &refusal);
        if (!frames) {
            TellRefusedSoundFile(file, *bytes, SoundFileRole::kSound, refusal);
        }
    }
    return sound.samples.Add(std::move(frames));
}

void PlaySample(uint32_t sample) {
    Sound& sound = State();
    const SampleFrames* frames = IsOpen() ? sound.samples.Find(sample) : nullptr;
    if (frames != nullptr) {
        sound.output->Play(frames->samples.data(), frames->Frames());
    }
}

void PlayMusic(const char* file, bool loop) {
    if (!IsOpen() || file == nullptr) {
        return;
    }
    StopMusic();
    // A damaged tune would lock up the sound device once it loops (see
    // MidiCheck.h): the file is read and checked whole first.
    auto bytes = ReadSoundFile(file, SoundFileRole::kTune);
    if (!bytes) {
        return;
    }
    FileRefusal refusal;
    if (!CheckMidiFile({bytes->data(), bytes->size()}, &refusal)) {
        TellRefusedSoundFile(file, *bytes, SoundFileRole::kTune, refusal);
        return;
    }
    // A tune the route cannot play is not a damaged file: its instruments
    // may be what is missing.
    std::string why;
    if (!State().music->Play(file, std::move(*bytes), loop, &why)) {
        std::fprintf(stderr, "Velmorine: cannot load music \"%s\": %s\n", file, why.c_str());
    }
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
