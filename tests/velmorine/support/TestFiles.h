// Files the engine tests write and read: BMP pictures made on the spot, the
// PNG captures the engine writes, and a tiny .dft font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "velmorine/core/Image.h"

namespace velmorine::test {

// A BMP of `bits` 8 (palette of up to 256 0xRRGGBB colours, pixels are
// indices), 24 or 32 (pixels are 0xRRGGBB), bottom-up unless topDown.
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;
    int bits = 24;
    bool topDown = false;
    std::vector<uint32_t> palette;
    std::function<uint32_t(int32_t x, int32_t y)> pixel;
};
std::vector<uint8_t> MakeBmp(const BmpLayout& layout);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Reads the engine's own PNG captures (8-bit RGB, stored deflate blocks).
Image ReadCapturePng(const std::string& path);

// One glyph of a test font, at stored size.
struct TestGlyph {
    uint8_t code = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    int16_t advance = 0;
    uint8_t coverage = 255;  // every pixel
};
std::vector<uint8_t> MakeDft(uint16_t lineHeight, uint16_t oversample,
                             const std::vector<TestGlyph>& glyphs);

std::string TempDir(const std::string& name);

}  // namespace velmorine::test
