// Colours as the game passes them (0x00BBGGRR) and as pixels are stored
// (0xAARRGGBB, the order of the engine's images and textures).
#pragma once

#include <cstdint>

namespace velmorine {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The value that asks for no transparent colour.
inline constexpr uint32_t kNoTransparentColour = 0xFFFFFFFFu;

// Red in the low byte, then green, then blue; the top byte is ignored.
Rgba RgbaFromBgr(uint32_t bbggrr, uint8_t alpha = 255);

// The pixel word 0xAARRGGBB.
uint32_t ToArgb(Rgba c);
Rgba FromArgb(uint32_t argb);

// 0..255, values outside clamped.
uint8_t ClampAlpha(int32_t alpha);

}  // namespace velmorine
