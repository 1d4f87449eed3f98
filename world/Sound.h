// Every sample of the game plays only while the sound setting is on.
#pragma once

#include <cstdint>

#include "engine/Velmorine_header.h"
#include "world/Settings.h"

inline void PlaySampleIfSoundOn(uint32_t sample) {
    if (Settings.sound) {
        EngineBinding.PlaySample(sample);
    }
}
