// Reader of the engine's .dft bitmap font files (format: dft-format.md).
// Plain C++, no SDL: the text drawing code turns a parsed font into
// textures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "velmorine/core/DamagedFileReasons.h"

namespace velmorine {

struct DftGlyph {
    uint16_t width = 0;             // stored pixels
    uint16_t height = 0;            // stored pixels
    int16_t offsetX = 0;            // pen position to the bitmap's left edge
    int16_t offsetY = 0;            // top of the line to the bitmap's top edge
    int16_t advance = 0;            // pen movement after the glyph
    std::vector<uint8_t> coverage;  // width * height bytes, rows from the top

    friend bool operator==(const DftGlyph&, const DftGlyph&) = default;
};

struct DftFont {
    uint16_t lineHeight = 0;  // nominal pixels
    uint16_t baseline = 0;    // nominal pixels
    uint16_t oversample = 1;  // stored pixels per nominal pixel
    std::array<DftGlyph, 256> glyphs;

    friend bool operator==(const DftFont&, const DftFont&) = default;
};

// Parses a whole .dft file. On a file that breaks any rule of the format it
// returns nothing and, when refusal is given, says why: the kind, and in one
// short phrase.
std::optional<DftFont> ParseDftFont(std::span<const uint8_t> bytes, FileRefusal* refusal = nullptr);

}  // namespace velmorine
