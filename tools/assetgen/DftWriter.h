// Makes the engine's .dft bitmap font from a TrueType face, written by the
// engine's own writer (velmorine/font/DftFontWriter.h, the layout of
// velmorine/font/dft-format.md).
#pragma once

#include <cstdint>
#include <vector>

#include "FontFace.h"

namespace assetgen {

struct DftSettings {
    int lineHeight = 16;  // nominal pixels
    int oversample = 4;   // stored pixels per nominal pixel
};

std::vector<uint8_t> MakeDftFont(FontFace& face, const DftSettings& settings);

}  // namespace assetgen
