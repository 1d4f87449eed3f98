// The samples loaded since the device was opened, each under its handle.
// Every load gets a new handle, even for a file loaded before, so that two
// roles can share one file and still be told apart. A handle may stand for
// nothing (a file that could not be read, a load without sound): it is
// valid, and plays silence.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "velmorine/audio/SampleFrames.h"
#include "velmorine/core/HandleStore.h"

namespace velmorine::audio {

class SampleStore {
  public:
    uint32_t Add(std::optional<SampleFrames> sample) { return samples_.Add(std::move(sample)); }

    // The frames of `handle`, or null for a silent or unknown one. They stay
    // where they are until Clear, whatever is added meanwhile: the voices
    // playing them read them on the device's thread.
    const SampleFrames* Find(uint32_t handle) const {
        const std::optional<SampleFrames>* found = samples_.Find(handle);
        return found != nullptr && *found ? &**found : nullptr;
    }

    // Forgets every sample; handles count from 1 again. Only once no voice
    // plays them (the device is closed).
    void Clear() { samples_.TakeAll(); }

  private:
    // A sample's frames move with the store's own list as it grows, and a
    // moved list keeps its frames where they were.
    static_assert(std::is_nothrow_move_constructible_v<std::optional<SampleFrames>>);

    HandleStore<std::optional<SampleFrames>> samples_;
};

}  // namespace velmorine::audio
