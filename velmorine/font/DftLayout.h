// Byte positions and limits of the .dft format (dft-format.md), shared by the
// reader and the writer so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmorine::dft {

inline constexpr uint8_t kMagic[4] = {'D', 'F', 'T', '1'};
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kGlyphCount = 256;

// Header fields.
inline constexpr size_t kVersionAt = 4;
inline constexpr size_t kLineHeightAt = 6;
inline constexpr size_t kBaselineAt = 8;
inline constexpr size_t kOversampleAt = 10;
inline constexpr size_t kGlyphCountAt = 12;
inline constexpr size_t kHeaderReservedAt = 14;
inline constexpr size_t kFileSizeAt = 16;
inline constexpr size_t kHeaderSize = 20;

// Glyph table entries, in code order from the end of the header.
inline constexpr size_t kGlyphTableStart = kHeaderSize;
inline constexpr size_t kGlyphEntrySize = 16;
inline constexpr size_t kGlyphOffsetAt = 0;
inline constexpr size_t kGlyphWidthAt = 4;
inline constexpr size_t kGlyphHeightAt = 6;
inline constexpr size_t kGlyphOffsetXAt = 8;
inline constexpr size_t kGlyphOffsetYAt = 10;
inline constexpr size_t kGlyphAdvanceAt = 12;
inline constexpr size_t kGlyphReservedAt = 14;

// Bitmaps follow the table.
inline constexpr size_t kBitmapsStart = kGlyphTableStart + kGlyphCount * kGlyphEntrySize;
static_assert(kBitmapsStart == 4116);

// Ranges.
inline constexpr uint16_t kMaxLineHeight = 1024;
inline constexpr uint16_t kMaxOversample = 8;
inline constexpr uint16_t kMaxGlyphSide = 1024;

}  // namespace velmorine::dft
