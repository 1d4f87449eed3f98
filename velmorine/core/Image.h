// A decoded picture in memory: rows from the top, each pixel 0xAARRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmorine {

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    uint32_t At(int32_t x, int32_t y) const {
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

// Makes every pixel whose colour is `transparentColour` (0x00BBGGRR; the top
// byte is ignored) fully transparent and every other pixel opaque. With
// kNoTransparentColour every pixel becomes opaque.
void ApplyTransparentColour(Image& image, uint32_t transparentColour);

}  // namespace velmorine
