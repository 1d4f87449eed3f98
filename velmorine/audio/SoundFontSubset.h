// A soundfont cut down to the instruments a tune plays. The synthesiser
// builds its structures for every preset of a soundfont it reads, which for
// a full General MIDI soundfont costs more memory than the samples a tune
// needs; reading a file whose preset list holds only the presets wanted
// (with their instruments, and the sample data left where it is) costs
// nothing for the others.
//
// Works on the preset data chunk ("pdta") of a SoundFont 2 file; the
// samples' headers and data are kept whole, so every sample keeps its place.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmorine::audio {

struct PresetId {
    uint16_t bank = 0;
    uint16_t program = 0;
    bool operator==(const PresetId&) const = default;
};

using KeySet = std::bitset<128>;

// A preset, and the keys it will be played with (all unless told).
struct WantedPreset {
    PresetId id;
    KeySet keys = KeySet().set();
};

// What KeepPresets made of a preset list.
struct PresetListCut {
    // The body of the new "pdta" list (what follows the word "pdta"), or
    // nothing when the list given is not a well-formed preset data list.
    std::optional<std::vector<uint8_t>> body;
    // Of the presets wanted, those the list holds, in the order wanted.
    std::vector<PresetId> found;
    // Why there is no body; or, with one, a value of the font that was read
    // leniently (a key range past the last key), for the user to be told.
    std::string problem;
};

// The new preset list holding of `pdta` (the body of a "pdta" list, after
// its word) only the presets in `wanted` and the instruments they use, and
// of those only the zones that play one of their keys (with each global
// zone): the samples of the others are never read.
PresetListCut KeepPresets(std::span<const uint8_t> pdta, const std::vector<WantedPreset>& wanted);

// Where the preset list lies in a file.
struct ChunkPlace {
    uint64_t offset = 0;   // of the list's "LIST" word in the file
    uint32_t size = 0;     // of the list's body, from its "pdta" word on
    uint64_t end = 0;      // where the chunk after it starts (past a pad byte)
    uint64_t fileEnd = 0;  // the file's length (its chunks after the list, up to here)
};

// The place of the "pdta" list in a SoundFont 2 file of `fileSize` bytes,
// read through `readAt(offset, buffer, count)`, wherever it stands among the
// file's chunks. Nothing, saying why in `why`, when the file is not a
// well-formed RIFF soundfont with such a list.
std::optional<ChunkPlace> FindPresetList(
    uint64_t fileSize, const std::function<bool(uint64_t, uint8_t*, size_t)>& readAt,
    std::string* why);

}  // namespace velmorine::audio
