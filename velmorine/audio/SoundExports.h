// The engine's sound entry points, as the game binds them by name.
#pragma once

#include <cstdint>

#include "velmorine/Export.h"

VELMORINE_EXPORT uint8_t DirectSoundInit(void);
VELMORINE_EXPORT uint32_t LoadSample(const char* file, int32_t p2, int32_t p3);
VELMORINE_EXPORT void PlaySample(uint32_t sample);
VELMORINE_EXPORT void PlayMusic(const char* file, int32_t loop);
VELMORINE_EXPORT void StopMusic(void);
