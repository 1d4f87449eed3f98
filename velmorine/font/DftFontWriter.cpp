/*
 * Builds the file image in one growing byte vector. The header and glyph table are reserved first,
 * then each glyph's entry is filled in place while its bitmap is appended, and the total size is
 * patched in last. Fields are written by index, so they stay reachable when the vector
 * reallocates.
 */
#include "velmorine/font/DftFontWriter.h"

#include <algorithm>

#include "velmorine/font/DftLayout.h"

namespace velmorine {
namespace {

// Stores the low byte first, matching the reader. The two bytes must already exist in out, as
// nothing grows here.
void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    PutU16(out, at, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, at + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace

std::vector<uint8_t> SerializeDftFont(const DftFont& font) {
    using namespace dft;
    // The zero fill also supplies the reserved fields, which the reader requires to be 0.
    std::vector<uint8_t> out(kBitmapsStart, 0);
    std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
    PutU16(out, kVersionAt, kVersion);
    PutU16(out, kLineHeightAt, font.lineHeight);
    PutU16(out, kBaselineAt, font.baseline);
    PutU16(out, kOversampleAt, font.oversample);
    PutU16(out, kGlyphCountAt, static_cast<uint16_t>(kGlyphCount));

    for (size_t code = 0; code < kGlyphCount; ++code) {
        const DftGlyph& glyph = font.glyphs[code];
        const size_t at = kGlyphTableStart + code * kGlyphEntrySize;
        const size_t size = static_cast<size_t>(glyph.width) * glyph.height;
        // Must run before the append below, while out.size() is still this bitmap's start. If code
        // 0 is 2 by 3, it gets 4116 and the next glyph with a picture gets 4122.
        PutU32(out, at + kGlyphOffsetAt, size == 0 ? 0 : static_cast<uint32_t>(out.size()));
        PutU16(out, at + kGlyphWidthAt, glyph.width);
        PutU16(out, at + kGlyphHeightAt, glyph.height);
        PutU16(out, at + kGlyphOffsetXAt, static_cast<uint16_t>(glyph.offsetX));
        PutU16(out, at + kGlyphOffsetYAt, static_cast<uint16_t>(glyph.offsetY));
        PutU16(out, at + kGlyphAdvanceAt, static_cast<uint16_t>(glyph.advance));
        const size_t copied = std::min(size, glyph.coverage.size());
        out.insert(out.end(), glyph.coverage.begin(),
                   glyph.coverage.begin() + static_cast<std::ptrdiff_t>(copied));
        out.resize(out.size() + (size - copied), 0);
    }
    PutU32(out, kFileSizeAt, static_cast<uint32_t>(out.size()));
    return out;
}

}  // namespace velmorine
