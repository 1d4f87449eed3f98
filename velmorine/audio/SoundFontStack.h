// The soundfonts of the list, as the synthesiser reads them: each preset
// comes from the first font of the list that has it, and a later font fills
// what an earlier one lacks. A font is read cut down to the presets the
// tunes play, for the keys they play (SoundFontFiles.h), each tune adding
// what it lacks; a font that cannot be cut down is read whole, once.
//
// Every problem of a font is said once, as one line naming the file.
#pragma once

#include <fluidsynth.h>

#include <string>
#include <vector>

#include "velmorine/audio/SoundFontSubset.h"

namespace velmorine::audio {

class SoundFontStack {
  public:
    // `synth` reads soundfonts through subsets (ReadSoundFontsThroughSubsets).
    SoundFontStack(fluid_synth_t* synth, std::vector<std::string> fonts);

    // Reads the fonts that cannot be cut down, whole. False, saying why,
    // when no font of the list can be read.
    bool Open(std::string* why);

    // Makes `wanted` playable, each preset for its keys (for all of them,
    // when it is there more than once), from the first font that has it. False, saying why, when no
    // font of the list can be read.
    bool Load(const std::vector<WantedPreset>& wanted, std::string* why);

  private:
    struct Font {
        std::string path;
        bool whole = false;       // read whole: it has `presets`
        std::string whyWhole;     // why it cannot be cut down
        bool unreadable = false;  // said so, and left alone since
        bool told = false;        // its lenient reading was said
        std::vector<PresetId> presets;
    };

    void ReadWhole(Font& font);
    // Reads from `font` what it has of `wanted` (for their keys), and takes
    // that out of `wanted`.
    void ReadFrom(Font& font, std::vector<WantedPreset>& wanted);
    void Unreadable(Font& font, const std::string& why);
    bool AnyReadable(std::string* why) const;

    fluid_synth_t* synth_;
    std::vector<Font> fonts_;
    std::vector<WantedPreset> loaded_;  // the presets read so far, with their keys
};

}  // namespace velmorine::audio
