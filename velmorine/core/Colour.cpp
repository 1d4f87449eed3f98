/*
 * Converts between the game's colour numbers, separate channels and pixel words by shifting and
 * masking bytes, with no state.
 */
#include "velmorine/core/Colour.h"

namespace velmorine {

// For 0x00112233 this gives red 0x33, green 0x22 and blue 0x11.
Rgba RgbaFromBgr(uint32_t bbggrr, uint8_t alpha) {
    return Rgba{uint8_t(bbggrr & 0xFFu), uint8_t((bbggrr >> 8) & 0xFFu),
                uint8_t((bbggrr >> 16) & 0xFFu), alpha};
}

uint32_t ToArgb(Rgba c) {
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

Rgba FromArgb(uint32_t argb) {
    return Rgba{uint8_t((argb >> 16) & 0xFFu), uint8_t((argb >> 8) & 0xFFu), uint8_t(argb & 0xFFu),
                uint8_t(argb >> 24)};
}

uint8_t ClampAlpha(int32_t alpha) {
    if (alpha < 0) {
        return 0;
    }
    if (alpha > 255) {
        return 255;
    }
    return uint8_t(alpha);
}

}  // namespace velmorine
