// How a tune reaches the speakers. Each platform has one route, chosen by
// the build (see CMakeLists.txt): a synthesiser whose output the engine
// mixes itself, or the sound library's own music player. Either way a tune
// is checked (MidiCheck.h) before it gets here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmorine::audio {

class MusicRoute {
  public:
    virtual ~MusicRoute() = default;

    // Starts a tune (the bytes of the MIDI file `name`), replacing the one
    // playing, looped forever or played once. False, saying why, when the
    // route cannot play it; the music is off then. A route that makes the
    // tune ready in the background and fails there says so itself, in one
    // line naming the file.
    virtual bool Play(const std::string& name, std::vector<uint8_t> tune, bool loop,
                      std::string* why) = 0;
    // Stops the music: it ends within one buffer of the device, faded out
    // where the route mixes it itself, else at once.
    virtual void Stop() = 0;
    // On the sound device's thread, for every buffer: adds the music into
    // interleaved stereo frames (1.0: full scale). A route whose music does
    // not pass through the engine's mix adds nothing.
    virtual void Render(float* stereo, size_t frames) = 0;
    // After Stop, once the sound device is closed (its thread has ended):
    // the buffer that would have faded the stopped tune out never comes, and
    // the next device starts silent. A route whose music does not pass
    // through the engine's mix has nothing to do.
    virtual void DeviceClosed() {}
    // True once the tune last asked for sounds (until it is stopped or
    // replaced), false while it is still being made ready.
    virtual bool IsSounding() const = 0;
};

// Called on a route's own thread while it makes a tune ready, before the
// tune can sound: the tests hold the loading open with it.
using WhileLoading = std::function<void()>;

// Called on the device's thread inside Render, after each block of the
// synthesiser's rendering of a buffer, where the route renders one: the
// tests hold a buffer's rendering open with it.
using WhileRendering = std::function<void()>;

// The route of this platform, for a device of this rate (16-bit stereo),
// with the soundfonts to use where the route needs one. A route lives as
// long as the process's sound, across closing and opening the device again;
// Render is called only while the device is open. A route that makes its
// tunes ready at once never calls `whileLoading`, and one that renders no
// synthesiser of its own never calls `whileRendering`.
std::unique_ptr<MusicRoute> MakeMusicRoute(int sampleRate, std::vector<std::string> soundFonts,
                                           WhileLoading whileLoading = {},
                                           WhileRendering whileRendering = {});

}  // namespace velmorine::audio
