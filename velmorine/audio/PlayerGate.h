// The synthesiser's rendering and its players, never at once. A player is
// driven from inside the rendering: its clock is a timer in a list that the
// rendering walks, and neither that list nor the player has a lock of its
// own. This is the one place that renders the synthesiser and the one that
// makes and deletes players, so the rule cannot be skipped: the device's
// thread renders only when no player is being made or deleted (it never
// waits: that buffer then has no music, and the music route makes and
// deletes players only while no tune sounds), and a player is made or
// deleted only between two buffers.
#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace velmorine::audio {

class PlayerGate {
  public:
    // On the device's thread: renders `frames` frames into `left` and
    // `right`; false, with nothing rendered, while a player is made or
    // deleted.
    bool TryRender(fluid_synth_t* synth, size_t frames, float* left, float* right);

    // A player of the tune, playing (looped forever or played once), or
    // null with the reason in `why`.
    fluid_player_t* MakePlayer(fluid_synth_t* synth, const std::vector<uint8_t>& tune, bool loop,
                               std::string* why);
    void DeletePlayer(fluid_player_t* player);

  private:
    // Checks, in builds with assertions, that no rendering is under way.
    void ExpectNoRendering() const;

    std::mutex mutex_;
    // Set while the synthesiser renders; read by the check alone.
    std::atomic<bool> rendering_{false};
};

}  // namespace velmorine::audio
