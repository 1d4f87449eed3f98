/*
 * Rewrites the alpha of a picture's pixels in place from a colour key, leaving their colours
 * alone.
 */
#include "velmorine/core/Image.h"

#include "velmorine/core/Colour.h"

namespace velmorine {

void ApplyTransparentColour(Image& image, uint32_t transparentColour) {
    const bool keyed = transparentColour != kNoTransparentColour;
    Rgba key = RgbaFromBgr(transparentColour);
    // Pixels are compared with their alpha masked off, so the key's must be 0.
    key.a = 0;
    const uint32_t keyRgb = ToArgb(key);
    for (uint32_t& pixel : image.pixels) {
        const uint32_t rgb = pixel & 0x00FFFFFFu;
        pixel = (keyed && rgb == keyRgb) ? rgb : (rgb | 0xFF000000u);
    }
}

}  // namespace velmorine
