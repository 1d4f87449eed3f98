// The game's icon: a PNG for every size desktops use, in an icon theme's
// layout, and the window's icon beside the program. Each is square, clear in
// its corners, solid in its middle, with soft (partly see-through) edges,
// and shows the green caco.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileReading.h"

namespace assets_test {
namespace {

struct Rgba8 {
    uint8_t r, g, b, a;
};

// A reader reports failure through `error`, which stays empty on success; size and pixels count
// only then. Pixels run row by row from the top, and At does not check its coordinates.
struct Icon {
    std::string error;
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;
    Rgba8 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// 8-bit RGBA PNG without interlacing, unfiltered rows (as the generator
// writes them).
Icon ReadPng(const std::filesystem::path& path) {
    Icon icon;
    const std::vector<uint8_t> b = ReadAll(path);
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4.
    if (b.size() < 33 || std::memcmp(b.data() + 1, "PNG", 3) != 0) {
        icon.error = "not a PNG file";
        return icon;
    }
    std::vector<uint8_t> z;
    // Each chunk is a big-endian length, a type, the data and a checksum, so it takes 12 bytes
    // more than its data. The checksums are not verified.
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t len = Be32(b, at);
        const std::string type(b.begin() + at + 4, b.begin() + at + 8);
        if (at + 12 + len > b.size()) {
            icon.error = "chunk past the end";
            return icon;
        }
        if (type == "IHDR") {
            icon.width = static_cast<int>(Be32(b, at + 8));
            icon.height = static_cast<int>(Be32(b, at + 12));
            // IHDR's data starts at `at + 8`: after width and height come the bit depth (+16), the
            // colour type (+17, where 6 is RGBA) and the interlace method (+20).
            if (b[at + 16] != 8 || b[at + 17] != 6 || b[at + 20] != 0) {
                icon.error = "not 8-bit RGBA without interlacing";
                return icon;
            }
        } else if (type == "IDAT") {
            // All IDAT chunks together carry one zlib stream, so they are joined before inflating.
            z.insert(z.end(), b.begin() + at + 8, b.begin() + at + 8 + len);
        }
        at += 12 + len;
    }
    // Each row is led by one filter byte: a 16-pixel icon has rows of 65 bytes and inflates to
    // 1040.
    const size_t stride = static_cast<size_t>(icon.width) * 4 + 1;
    std::vector<uint8_t> raw(stride * icon.height);
    uLongf size = static_cast<uLongf>(raw.size());
    // A stream that inflates to less than the buffer still returns Z_OK, so the resulting size is
    // compared too.
    if (uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())) != Z_OK ||
        size != raw.size()) {
        icon.error = "the pixel data does not inflate to the picture's size";
        return icon;
    }
    for (int y = 0; y < icon.height; ++y) {
        // Filter 0 stores the bytes as they are. Any other filter stores differences, which the
        // copy below would take for colours.
        if (raw[y * stride] != 0) {
            icon.error = "row " + std::to_string(y) + " is filtered";
            return icon;
        }
        for (int x = 0; x < icon.width; ++x) {
            const uint8_t* p = &raw[y * stride + 1 + 4 * static_cast<size_t>(x)];
            icon.pixels.push_back({p[0], p[1], p[2], p[3]});
        }
    }
    return icon;
}

// A 32-bit BMP with a version-4 (or later) header and an alpha mask of
// 0xFF000000, rows bottom-up.
Icon ReadBmp32(const std::filesystem::path& path) {
    Icon icon;
    const std::vector<uint8_t> b = ReadAll(path);
    if (b.size() < 14 + 108 || b[0] != 'B' || b[1] != 'M') {
        icon.error = "not a BMP file with a version-4 header";
        return icon;
    }
    // The header starts at byte 14. Compression 3 means that channel masks are given, and these
    // masks put the bytes of each pixel in the order blue, green, red, alpha.
    if (Le32(b, 14) < 108 || Le16(b, 28) != 32 || Le32(b, 30) != 3 || Le32(b, 54) != 0x00FF0000 ||
        Le32(b, 58) != 0x0000FF00 || Le32(b, 62) != 0x000000FF || Le32(b, 66) != 0xFF000000) {
        icon.error = "not 32-bit with red, green, blue and alpha masks";
        return icon;
    }
    icon.width = static_cast<int>(Le32(b, 18));
    icon.height = static_cast<int>(Le32(b, 22));
    const size_t offset = Le32(b, 10);
    if (offset + static_cast<size_t>(icon.width) * icon.height * 4 > b.size()) {
        icon.error = "pixel data out of the file";
        return icon;
    }
    icon.pixels.resize(static_cast<size_t>(icon.width) * icon.height);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // The file's first row is the picture's bottom one: with height 64, y = 0 reads stored
            // row 63. Four-byte pixels leave no padding between rows.
            const uint8_t* p = &b[offset + (static_cast<size_t>(icon.height - 1 - y) * icon.width +
                                            static_cast<size_t>(x)) *
                                               4];
            icon.pixels[static_cast<size_t>(y) * icon.width + x] = {p[2], p[1], p[0], p[3]};
        }
    }
    return icon;
}

// A failed ASSERT leaves only this function, so a caller looping over sizes still checks the
// remaining ones.
void ExpectLooksLikeTheIcon(const Icon& icon, int size, const std::string& what) {
    ASSERT_TRUE(icon.error.empty()) << what << ": " << icon.error;
    ASSERT_EQ(icon.width, size) << what;
    ASSERT_EQ(icon.height, size) << what;
    const int last = size - 1;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}}) {
        EXPECT_EQ(icon.At(x, y).a, 0) << what << ": corner " << x << "," << y << " is not clear";
    }
    size_t solid = 0, soft = 0, green = 0;
    for (const Rgba8& p : icon.pixels) {
        solid += p.a == 255;
        soft += p.a > 0 && p.a < 255;
        // Green must lead both other channels by more than 20. The sums are done in int, so a
        // channel near 255 does not wrap.
        green += p.a == 255 && p.g > p.r + 20 && p.g > p.b + 20;
    }
    const size_t area = static_cast<size_t>(size) * size;
    EXPECT_EQ(icon.At(size / 2, size / 2).a, 255) << what << ": the middle is not solid";
    // At size 16 the area is 256, so at least 86 pixels must be fully opaque.
    EXPECT_GT(solid, area / 3) << what << ": solid pixels";
    EXPECT_GT(soft, 0u) << what << ": no soft edge";
    EXPECT_GT(green, solid / 3) << what << ": green pixels among " << solid << " solid ones";
}

TEST(GameIcon, EveryDesktopSizeIsTheCacoOnAClearGround) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 192, 256, 512}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const auto path = std::filesystem::path(GALLERY_ICON_DIR) / "hicolor" / square / "apps" /
                          "sky-gallery.png";
        ExpectLooksLikeTheIcon(ReadPng(path), size, square);
    }
}

// The icon file for the Windows program's resources: the same sizes up to
// the largest such a file holds (256), each stored as the PNG of its size.
TEST(GameIcon, TheIconFileHoldsEverySizeAsPng) {
    const std::vector<uint8_t> b =
        ReadAll(std::filesystem::path(GALLERY_ICON_DIR) / "sky-gallery.ico");
    // The file opens with 6 bytes: a reserved zero, the type and the entry count, followed by
    // directory entries of 16 bytes each.
    ASSERT_GE(b.size(), 6u);
    ASSERT_EQ(Le16(b, 0), 0u);
    ASSERT_EQ(Le16(b, 2), 1u) << "an icon, not a cursor";
    const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    ASSERT_EQ(Le16(b, 4), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const size_t entry = 6 + 16 * i;
        ASSERT_LE(entry + 16, b.size());
        // The side is a single byte, which cannot hold 256; the format writes that size as 0.
        const int side = b[entry] == 0 ? 256 : b[entry];
        EXPECT_EQ(side, sizes[i]) << "entry " << i;
        EXPECT_EQ(Le16(b, entry + 6), 32u) << "entry " << i << " bits a pixel";
        const uint32_t length = Le32(b, entry + 8), offset = Le32(b, entry + 12);
        // Widened before adding, so that a large offset and length cannot wrap in 32 bits where
        // size_t is wider.
        ASSERT_LE(static_cast<size_t>(offset) + length, b.size()) << "entry " << i;
        // 24 bytes reach to the end of the PNG's width and height, so the signature and width
        // reads below stay inside the entry's data.
        ASSERT_GE(length, 24u);
        EXPECT_EQ(std::memcmp(b.data() + offset + 1, "PNG", 3), 0) << "entry " << i;
        // The width sits 16 bytes into the PNG, after the signature and the IHDR length and type.
        // It is big-endian, unlike the directory around it.
        EXPECT_EQ(Be32(b, offset + 16), static_cast<uint32_t>(sizes[i]))
            << "entry " << i << " width";
    }
}

TEST(GameIcon, TheWindowIconLiesBesideTheProgram) {
    ExpectLooksLikeTheIcon(ReadBmp32(GameDir() / "icon.bmp"), 64, "icon.bmp");
}

}  // namespace
}  // namespace assets_test
