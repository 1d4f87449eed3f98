// The engine's sound entry points. The second and third values of
// LoadSample are reserved and ignored; PlayMusic loops for any non-zero
// second value.
#include "velmorine/ExportedOperations.h"

#include "velmorine/audio/SoundSystem.h"

VELMORINE_EXPORT uint8_t DirectSoundInit(void) {
    return velmorine::audio::Open() ? 1 : 0;
}

VELMORINE_EXPORT uint32_t LoadSample(const char* file, int32_t, int32_t) {
    return velmorine::audio::LoadSample(file);
}

VELMORINE_EXPORT void PlaySample(uint32_t sample) {
    velmorine::audio::PlaySample(sample);
}

VELMORINE_EXPORT void PlayMusic(const char* file, int32_t loop) {
    velmorine::audio::PlayMusic(file, loop != 0);
}

VELMORINE_EXPORT void StopMusic(void) {
    velmorine::audio::StopMusic();
}
