// The game's colour order 0x00BBGGRR, and the transparent colour applied to
// pictures.
#include <gtest/gtest.h>

#include "velmorine/core/Colour.h"
#include "velmorine/core/Image.h"

namespace velmorine {
namespace {

TEST(Colour, GameColoursAreRedInTheLowByte) {
    struct Case {
        uint32_t bgr;
        Rgba rgba;
    };
    const Case cases[] = {
        {0x000000FF, {255, 0, 0, 255}},        {0x0000FF00, {0, 255, 0, 255}},
        {0x00FF0000, {0, 0, 255, 255}},        {0x00123456, {0x56, 0x34, 0x12, 255}},
        {0xAB123456, {0x56, 0x34, 0x12, 255}},  // the top byte is not alpha
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RgbaFromBgr(c.bgr), c.rgba) << std::hex << c.bgr;
        EXPECT_EQ(FromArgb(ToArgb(c.rgba)), c.rgba);
    }
    EXPECT_EQ(ToArgb(Rgba{0x56, 0x34, 0x12, 0x80}), 0x80563412u);
    EXPECT_EQ(ClampAlpha(-1), 0);
    EXPECT_EQ(ClampAlpha(300), 255);
    EXPECT_EQ(ClampAlpha(128), 128);
}

TEST(Colour, TransparentColourClearsOnlyExactMatches) {
    Image image{4, 1, {0x000000FFu, 0xFF0000FEu, 0x12FF0000u, 0x00000000u}};
    ApplyTransparentColour(image, 0xFF0000);  // blue in the game's order
    EXPECT_EQ(image.pixels,
              (std::vector<uint32_t>{0x000000FFu, 0xFF0000FEu, 0xFFFF0000u, 0xFF000000u}));
    Image none{2, 1, {0x000000FFu, 0x00000000u}};
    ApplyTransparentColour(none, kNoTransparentColour);
    EXPECT_EQ(none.pixels, (std::vector<uint32_t>{0xFF0000FFu, 0xFF000000u}));
    Image black{2, 1, {0xFF000000u, 0xFF000001u}};
    ApplyTransparentColour(black, 0);  // black is a colour like any other
    EXPECT_EQ(black.pixels, (std::vector<uint32_t>{0x00000000u, 0xFF000001u}));
}

}  // namespace
}  // namespace velmorine
