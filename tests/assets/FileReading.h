// Small readers for the generated data files, for the checks in this folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assets_test {

std::filesystem::path GameDir();
std::vector<uint8_t> ReadAll(const std::filesystem::path& path);

inline uint32_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}
inline uint32_t Be16(const std::vector<uint8_t>& b, size_t at) {
    return (b[at] << 8) | b[at + 1];
}
inline uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (Be16(b, at) << 16) | Be16(b, at + 2);
}

struct Rgb {
    uint8_t r, g, b;
    bool IsKey() const { return r == 0 && g == 0 && b == 255; }
};

// A 24-bit BMP, rows from the top; `error` says what is wrong when not ok.
struct Bmp {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Bmp ReadBmp24(const std::filesystem::path& path);

}  // namespace assets_test
