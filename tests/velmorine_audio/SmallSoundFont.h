// Small SoundFont 2 files written by the tests themselves: a few presets,
// each zone with an optional key range, over short looped tones, and the
// file's chunks laid out as a test needs (chunks of odd sizes with their pad
// byte, chunks after the preset list).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmorine::testing {

// A zone of a preset (playing an instrument) or of an instrument (playing a
// sample), over keys [keyLow, keyHigh] when it has a key range; a zone
// without a target is the global zone, which only sets defaults.
struct FontZone {
    int target = 0;  // the instrument's or sample's index; -1: global zone
    bool hasKeyRange = false;
    uint8_t keyLow = 0;
    uint8_t keyHigh = 127;
};

struct FontPreset {
    std::string name;
    uint16_t bank = 0;
    uint16_t program = 0;
    std::vector<FontZone> zones;
};

struct FontInstrument {
    std::string name;
    std::vector<FontZone> zones;
};

// A chunk beside the file's three lists, at the top level of the RIFF file.
struct FontChunk {
    std::string name;  // four characters
    std::vector<uint8_t> body;
};

struct SmallSoundFont {
    std::vector<FontPreset> presets;
    std::vector<FontInstrument> instruments;
    int samples = 1;                          // looped tones, one octave apart, the first at key 69
    std::vector<FontChunk> beforePresetList;  // between the sample data and the preset list
    std::vector<FontChunk> afterPresetList;
    // Extra text of odd length in the file's INFO list (its pad byte after).
    std::string comment;

    // The body of the "pdta" list, after its word.
    std::vector<uint8_t> PresetList() const;
    // The whole file.
    std::vector<uint8_t> Bytes() const;
};

// A font of one sample and one instrument, with one preset for each of
// `presets` (bank, program), each playing that instrument on every key.
SmallSoundFont OneToneFont(const std::vector<std::pair<uint16_t, uint16_t>>& presets);

}  // namespace velmorine::testing
