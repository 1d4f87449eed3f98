// The synthesiser reads soundfonts through these: a name made by
// AddSubset stands for a soundfont file cut down to some of its presets
// (SoundFontSubset.h), read from the real file as it is up to its preset
// list and from memory after it; any other name is left to the
// synthesiser's own file reading.
#pragma once

#include <fluidsynth.h>

#include <optional>
#include <string>
#include <vector>

#include "velmorine/audio/SoundFontSubset.h"

namespace velmorine::audio {

// A new name for the soundfont at `path` holding only `presets` (and the
// instruments they use), or nothing when the file is not one that can be
// cut down. The name stays valid for the rest of the process: the
// synthesiser reopens it to read samples.
std::optional<std::string> AddSubset(const std::string& path,
                                     const std::vector<WantedPreset>& presets);

// Makes `synth` read soundfonts through these names first.
void ReadSoundFontsThroughSubsets(fluid_synth_t* synth, fluid_settings_t* settings);

}  // namespace velmorine::audio
