// Writes the engine's .dft bitmap font (the layout is described in
// velmorine/font/dft-format.md) from a TrueType face.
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
