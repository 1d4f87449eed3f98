/*
 * Loads whole files from the game's folder and decodes plain 24-bit BMP pictures for the checks.
 * ReadBmp24 takes its bytes from ReadAll, and a file that cannot be opened arrives as an empty
 * vector, so it fails the first size test. That test must come before Le16 and Le32, which index
 * without a bounds check. Failures return early with error set and ok still false.
 */
#include "FileReading.h"

#include <fstream>
#include <iterator>

namespace assets_test {

std::filesystem::path GameDir() {
    return GALLERY_GAME_DIR;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bmp ReadBmp24(const std::filesystem::path& path) {
    Bmp bmp;
    const std::vector<uint8_t> b = ReadAll(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        bmp.error = "not a BMP file";
        return bmp;
    }
    if (Le32(b, 2) != b.size()) {
        bmp.error = "file size field differs from the length";
        return bmp;
    }
    if (Le32(b, 14) < 40 || Le16(b, 26) != 1 || Le16(b, 28) != 24 || Le32(b, 30) != 0) {
        bmp.error = "not an uncompressed 24-bit picture";
        return bmp;
    }
    const int32_t width = static_cast<int32_t>(Le32(b, 18));
    const int32_t height = static_cast<int32_t>(Le32(b, 22));
    const uint32_t offset = Le32(b, 10);
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 + 3 = 18, rounded
    // down to 16.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (width <= 0 || height <= 0 || offset + row * height > b.size()) {
        bmp.error = "bad size or pixel data out of the file";
        return bmp;
    }
    bmp.width = width;
    bmp.height = height;
    bmp.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const size_t start = offset + row * (height - 1 - y);  // stored bottom-up
        for (int x = 0; x < width; ++x) {
            const size_t p = start + 3 * static_cast<size_t>(x);
            bmp.pixels[static_cast<size_t>(y) * width + x] = {b[p + 2], b[p + 1], b[p]};
        }
    }
    bmp.ok = true;
    return bmp;
}

}  // namespace assets_test
