// The synthesiser reads soundfonts through these: a name made by
// AddSubset stands for a soundfont file cut down to some of its presets
// (SoundFontSubset.h), read from the real file as it is before and after
// its preset list, and the new list from memory; any other name is read as
// the file it names.
#pragma once

#include <fluidsynth.h>

#include <optional>
#include <string>
#include <vector>

#include "velmorine/audio/SoundFontSubset.h"

namespace velmorine::audio {

struct SubsetFile {
    // The file is a soundfont that can be cut down.
    bool cuttable = false;
    // The file is one the synthesiser may read whole: it opens, and is a
    // RIFF file of a kind the synthesiser reads (a SoundFont 2 or DLS file).
    bool readable = false;
    // A new name for the soundfont holding only the presets asked for that
    // it has (and the instruments they use); nothing when it has none of
    // them or cannot be cut down. The name stays valid until RemoveSubset:
    // the synthesiser reopens it to read samples.
    std::optional<std::string> name;
    // Of the presets asked for, those the file holds, in the order asked.
    std::vector<PresetId> found;
    // Why the file cannot be cut down; or, when it can, a value of it that
    // was read leniently. Empty when there is nothing to say.
    std::string problem;
};

// The soundfont at `path` cut down to `presets`.
SubsetFile AddSubset(const std::string& path, const std::vector<WantedPreset>& presets);

// Forgets a name made by AddSubset, once the synthesiser has let go of the
// soundfont read through it.
void RemoveSubset(const std::string& name);

// How many times a soundfont has been read from on the calling thread: the
// sound device's thread must never read one (the tests check it).
uint64_t SoundFontReadsOnThisThread();

// Makes `synth` read soundfonts through these.
void ReadSoundFontsThroughSubsets(fluid_synth_t* synth, fluid_settings_t* settings);

}  // namespace velmorine::audio
