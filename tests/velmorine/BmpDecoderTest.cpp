// BMP pictures of the depths the game's tools write, and broken files.
#include <gtest/gtest.h>

#include "tests/velmorine/support/TestFiles.h"
#include "velmorine/core/BmpDecoder.h"

namespace velmorine {
namespace {

using test::BmpLayout;
using test::MakeBmp;

// Makes each pixel's colour from its place, so that swapped rows, columns or channels show: (2, 1)
// has red 80, green 60 and blue 7, which is 0x503C07. The products fit their bytes up to x 6 and y
// 4.
uint32_t Pattern(int32_t x, int32_t y) {
    return uint32_t(x * 40) << 16 | uint32_t(y * 60) << 8 | 7;
}

TEST(BmpDecoder, DecodesEachDepthAndRowOrder) {
    const std::vector<uint32_t> palette{0x102030, 0xFF0000, 0x00FF00};
    struct Case {
        const char* what;
        BmpLayout layout;
        // Kept apart from the layout's own function, which yields palette indices in the 8-bit
        // case: at (2, 1) it gives index 0, and the colour expected there is palette[0], 0x102030.
        std::function<uint32_t(int32_t, int32_t)> expected;
    };
    const Case cases[] = {
        {"24-bit, odd width padded", {3, 2, 24, false, {}, Pattern}, Pattern},
        {"24-bit top-down", {3, 2, 24, true, {}, Pattern}, Pattern},
        {"32-bit, alpha byte 0 ignored", {5, 3, 32, false, {}, Pattern}, Pattern},
        {"8-bit paletted",
         {3, 2, 8, false, palette, [](int32_t x, int32_t y) { return uint32_t((x + y) % 3); }},
         [&](int32_t x, int32_t y) { return palette[size_t((x + y) % 3)]; }},
    };
    for (const Case& c : cases) {
        FileRefusal why;
        const auto image = DecodeBmp(MakeBmp(c.layout), &why);
        ASSERT_TRUE(image) << c.what << ": " << why.detail;
        ASSERT_EQ(image->width, c.layout.width) << c.what;
        ASSERT_EQ(image->height, c.layout.height) << c.what;
        for (int32_t y = 0; y < c.layout.height; ++y) {
            for (int32_t x = 0; x < c.layout.width; ++x) {
                // The expected colours leave the top byte 0; the OR asks for full opacity at every
                // depth, so the pattern's (2, 1) must decode to 0xFF503C07.
                EXPECT_EQ(image->At(x, y), 0xFF000000u | c.expected(x, y))
                    << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(BmpDecoder, RefusesBrokenFilesWithAReason) {
    const std::vector<uint8_t> good = MakeBmp({4, 4, 24, false, {}, Pattern});
    // Changes a copy, so a case differs from the good file in one byte. Header numbers are stored
    // low byte first: 0 at byte 18 turns width 4 into 0.
    auto with = [&](size_t at, uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not BM", with(0, 'X')},
        {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
        {"16 bits per pixel", with(28, 16)},
        {"RLE compressed", with(30, 1)},
        {"zero width", with(18, 0)},
        {"huge height",
         [&] {
             // Byte 25 is the top byte of the height, so 4 rows become 0x7F000004, more than two
             // billion.
             auto b = with(25, 0x7F);
             return b;
         }()},
        {"data offset past the end", with(13, 0x40)},
        {"header size too small", with(14, 12)},
    };
    for (const Case& c : cases) {
        FileRefusal why;
        EXPECT_FALSE(DecodeBmp(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.detail.empty()) << c.what;
    }
}

TEST(BmpDecoder, ShortPaletteIndicesAreBlack) {
    // The palette has one entry and the pixels hold the indices 0 and 200, so the second one
    // points past its end.
    auto bytes =
        MakeBmp({2, 1, 8, false, {0xABCDEF}, [](int32_t x, int32_t) { return uint32_t(x * 200); }});
    const auto image = DecodeBmp(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->At(0, 0), 0xFFABCDEFu);
    EXPECT_EQ(image->At(1, 0), 0xFF000000u);
}

}  // namespace
}  // namespace velmorine
