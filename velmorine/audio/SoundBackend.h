// What the engine's sound (SoundSystem.cpp) asks of a sound library: a
// device that asks for every buffer of the mix, a decoder that turns a
// sample file into the engine's own frames (SampleFrames.h), and the music
// route the library plays tunes on (MusicRoute.h). The engine mixes the
// samples itself (OutputStage.h), so nothing of the library's own types
// leaves its backend. SdlMixerBackend.cpp is the one the engine uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velmorine/audio/MusicRoute.h"
#include "velmorine/audio/SampleFrames.h"
#include "velmorine/core/DamagedFileReasons.h"

namespace velmorine::audio {

class SoundBackend {
  public:
    // On the device's thread, for every buffer: `stereo` holds `frames`
    // interleaved 16-bit stereo frames, with what the library mixed itself
    // (its own music player, where that is the route) or silence; the
    // engine's mix goes on top. It never waits and never allocates.
    using Render = void (*)(void* state, int16_t* stereo, size_t frames);

    virtual ~SoundBackend() = default;

    // Opens the device: 16-bit stereo at `sampleRate`, in buffers of
    // `bufferFrames`, silent until Mix. False, saying why in a few words,
    // when no device can be opened.
    virtual bool Open(int sampleRate, size_t bufferFrames, std::string* why) = 0;
    // From now on `render(state, ...)` fills every buffer of the open device.
    virtual void Mix(Render render, void* state) = 0;
    // Closes the device opened last: once it returns, `render` is not
    // called again. Open may be called again afterwards.
    virtual void Close() = 0;
    // While the device is open: a sample file's bytes decoded to the
    // device's frames, or nothing, saying why. The bytes may be changed on
    // the way (see ChunkLengths.h).
    virtual std::optional<SampleFrames> DecodeSample(std::vector<uint8_t>& bytes,
                                                     FileRefusal* why) = 0;
    // The music route for a device of `sampleRate`, once the device is
    // open. Made at the first open and kept to the end of the process's
    // sound.
    virtual std::unique_ptr<MusicRoute> MakeMusic(int sampleRate) = 0;
};

// The engine's backend, on SDL and SDL_mixer.
std::unique_ptr<SoundBackend> MakeSdlMixerBackend();

}  // namespace velmorine::audio
