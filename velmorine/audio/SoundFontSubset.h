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

// The body of a new "pdta" list (what follows the word "pdta"), holding of
// `pdta` (the same) only the presets in `wanted` and the instruments they
// use, and of those only the zones that play one of their keys (with each
// global zone): the samples of the others are never read. Nothing when
// `pdta` is not a well-formed preset data list.
std::optional<std::vector<uint8_t>> KeepPresets(std::span<const uint8_t> pdta,
                                                const std::vector<WantedPreset>& wanted);

// Where a chunk lies in a file.
struct ChunkPlace {
    uint64_t offset = 0;  // of the list's "LIST" word in the file
    uint32_t size = 0;    // of the list's body, from its "pdta" word on
};

// The place of the "pdta" list in a SoundFont 2 file of `fileSize` bytes,
// read through `readAt(offset, buffer, count)`. Only a list that ends the
// file is found: then everything before it can be kept as it is.
std::optional<ChunkPlace> FindPresetList(
    uint64_t fileSize, const std::function<bool(uint64_t, uint8_t*, size_t)>& readAt);

}  // namespace velmorine::audio
