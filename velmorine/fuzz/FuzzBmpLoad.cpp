// Any bytes as a picture file: the decoder must refuse or decode them
// without reading outside them, and the transparent colour (taken from the
// first four bytes) must then apply to every pixel.
#include <cstddef>
#include <cstdint>
#include <span>

#include "velmorine/core/BmpDecoder.h"
#include "velmorine/core/Colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t key = velmorine::kNoTransparentColour;
    if (size >= 4 && (data[0] & 1) != 0) {
        key = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16;
    }
    auto image = velmorine::DecodeBmp(std::span<const uint8_t>(data, size));
    if (image) {
        if (image->pixels.size() != size_t(image->width) * size_t(image->height)) {
            __builtin_trap();
        }
        velmorine::ApplyTransparentColour(*image, key);
        for (uint32_t pixel : image->pixels) {
            const uint8_t alpha = uint8_t(pixel >> 24);
            if (alpha != 0 && alpha != 255) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
