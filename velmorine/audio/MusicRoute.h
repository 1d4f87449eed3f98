// How a tune reaches the speakers: a synthesiser whose output the engine
// mixes itself, or the sound library's own music player. A build has the
// routes its platform can play (see CMakeLists.txt), listed in MusicRoutes()
// and chosen by name when the sound starts. Either way a tune is checked
// (MidiCheck.h) before it gets here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

// What a route is made with. A route lives as long as the process's sound,
// across closing and opening the device again; Render is called only while
// the device is open.
struct MusicRouteSetup {
    // The device's rate (16-bit stereo).
    int sampleRate = 44100;
    // The soundfonts, for a route that plays on one (the synthesiser).
    std::vector<std::string> soundFonts;
    // The instrument patches' configuration file, for the player's built-in
    // synthesiser; empty, the player's own choice.
    std::string instruments;
    // A route that makes its tunes ready at once never calls
    // `whileLoading`, and one that renders no synthesiser of its own never
    // calls `whileRendering`.
    WhileLoading whileLoading;
    WhileRendering whileRendering;
};

using MakeRoute = std::unique_ptr<MusicRoute> (*)(MusicRouteSetup setup);

struct MusicRouteEntry {
    const char* name;
    MakeRoute make;
};

// The routes of this build: "synthesiser" (FluidSynthMusic.cpp, not on
// Windows nor in a web page) and "player" (MixerMusic.cpp). The first is
// the platform's own, the one the game plays on unless told otherwise.
std::span<const MusicRouteEntry> MusicRoutes();

// The route named `name`, or null when this build has none of that name.
std::unique_ptr<MusicRoute> MakeMusicRoute(std::string_view name, MusicRouteSetup setup);

// The platform's own route, for a device of this rate, with the soundfonts
// to use where the route needs one.
std::unique_ptr<MusicRoute> MakeMusicRoute(int sampleRate, std::vector<std::string> soundFonts,
                                           WhileLoading whileLoading = {},
                                           WhileRendering whileRendering = {});

// The instrument patches' configuration the platform's player plays on
// (MusicRouteSetup::instruments): the game folder's on Windows, else none
// (the player's own choice).
std::string PlayerInstruments();

// Each route on its own.
std::unique_ptr<MusicRoute> MakeSynthesiserMusic(MusicRouteSetup setup);
std::unique_ptr<MusicRoute> MakePlayerMusic(MusicRouteSetup setup);

}  // namespace velmorine::audio
