// The engine's sound: samples mixed by the engine's own output stage
// (OutputStage.h), as many at once as it has voices, and one MIDI tune on
// a music route (MusicRoute.h), over the sound library's device and
// decoders (SoundBackend.h: SDL_mixer's). Every call is safe at any time:
// before Open, after a failed Open, with a null name or an unknown handle
// it does nothing.
#pragma once

#include <cstdint>

namespace velmorine::audio {

// Brings up the sound device. False when none can be opened; sound then
// stays silent for the rest of the run.
bool Open();

// Loads a sample (any file SDL_mixer decodes, WAV above all) and returns a
// new handle; a file that cannot be read gives a silent handle and one line
// on standard error.
uint32_t LoadSample(const char* file);

// Starts the sample as a new voice; it overlaps whatever already plays,
// including itself.
void PlaySample(uint32_t sample);

// Replaces the current music with the given MIDI file, looping it or
// playing it once.
void PlayMusic(const char* file, bool loop);

void StopMusic();

// Stops everything, frees the samples and closes the device. Open may be
// called again afterwards; handles then count from 1 again.
void Shutdown();

}  // namespace velmorine::audio
