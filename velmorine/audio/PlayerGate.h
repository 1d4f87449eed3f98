// The synthesiser's rendering and its players, never at once. A player is
// driven from inside the rendering: its clock is a timer in a list that the
// rendering walks, and neither that list nor the player has a lock of its
// own. This is the one place that renders the synthesiser and the one that
// makes and deletes players, so the rule cannot be skipped: the device's
// thread renders a buffer only when no player is being made or deleted (it
// never waits: that buffer then has no music, and the music route makes
// and deletes players only while no tune sounds), and a player is made or
// deleted only between two buffers. Were it ever otherwise, the gate says
// so in one line.
#pragma once

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "velmorine/audio/Guarded.h"

namespace velmorine::audio {

class PlayerGate {
  public:
    // The frames the synthesiser renders at once.
    static constexpr size_t kBlockFrames = 1024;

    // `whileRendering`, when given, is called after each block a buffer's
    // rendering adds (the tests hold the rendering open with it).
    explicit PlayerGate(std::function<void()> whileRendering = {})
        : whileRendering_(std::move(whileRendering)) {}

    // On the device's thread: renders a buffer of `frames` frames block by
    // block, handing each to add(first frame, left, right, frames of the
    // block); false, with nothing rendered, while a player is made or
    // deleted.
    template <typename Add>
    bool TryRender(fluid_synth_t* synth, size_t frames, Add&& add) {
        return blocks_.TryWith([&](Blocks& blocks) {
            rendering_.store(true, std::memory_order_release);
            for (size_t done = 0; done < frames;) {
                const size_t n = std::min(frames - done, kBlockFrames);
                blocks.Write(synth, n);
                add(done, blocks.left.data(), blocks.right.data(), n);
                done += n;
                if (whileRendering_) {
                    whileRendering_();
                }
            }
            rendering_.store(false, std::memory_order_release);
        });
    }

    // On a thread other than the device's, while no tune sounds: renders
    // the synthesiser into nothing until what it still holds (its chorus's
    // and reverb's tails) has died away, so that the next tune starts from
    // silence. Ends when two blocks running stay below `quiet` (of full
    // scale 1.0), or after `maxFrames`; says how many frames it took.
    size_t RenderAway(fluid_synth_t* synth, float quiet, size_t maxFrames);

    // A player of the tune, playing (looped forever or played once), or
    // null with the reason in `why`.
    fluid_player_t* MakePlayer(fluid_synth_t* synth, const std::vector<uint8_t>& tune, bool loop,
                               std::string* why);
    void DeletePlayer(fluid_player_t* player);

  private:
    fluid_player_t* MakePlayerLocked(fluid_synth_t* synth, const std::vector<uint8_t>& tune,
                                     bool loop, std::string* why);
    // Says so, in one line, when a rendering is under way: the gate is
    // broken then, in every build.
    void ExpectNoRendering(const char* what) const;

    // The synthesiser's output, a block at a time.
    struct Blocks {
        std::array<float, kBlockFrames> left{};
        std::array<float, kBlockFrames> right{};

        void Write(fluid_synth_t* synth, size_t frames) {
            fluid_synth_write_float(synth, int(frames), left.data(), 0, 1, right.data(), 0, 1);
        }
    };

    const std::function<void()> whileRendering_;
    // Held while the synthesiser renders and while a player is made or
    // deleted.
    Guarded<Blocks> blocks_;
    // Set while a buffer is rendered; read by the check alone.
    std::atomic<bool> rendering_{false};
};

}  // namespace velmorine::audio
