// Writes a DftFont as a .dft file (dft-format.md). Plain C++, no SDL, so the
// asset generator and the tests can both use it.
#pragma once

#include <cstdint>
#include <vector>

#include "velmorine/font/DftFont.h"

namespace velmorine {

// Bitmaps are laid out in code order right after the glyph table; a glyph
// without a picture gets offset 0. Each glyph contributes exactly
// width * height coverage bytes (missing bytes are written as 0, extra ones
// dropped). The writer checks no ranges: ParseDftFont is the judge of whether
// the result is a valid font, which lets tests write broken files on purpose.
std::vector<uint8_t> SerializeDftFont(const DftFont& font);

}  // namespace velmorine
