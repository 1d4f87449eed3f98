// The generated pictures: exact names, 24-bit strips with the frame layout
// the drawing code uses, big enough for their on-screen size, and the blue
// see-through key where it belongs and nowhere else.
#include <gtest/gtest.h>

#include <ostream>

#include "FileReading.h"

namespace assets_test {
namespace {

// Sprite: see-through all round; Gun: runs off its bottom edge, as the gun
// stands on the bottom of the screen; Skyline: the near sky layer.
enum class Key { None, Sprite, Gun, Skyline };

// One row of expectations for one picture file. `frames` counts equal frames side by side, so the
// tests divide the bitmap width by it and it must not be 0. The screen size is a lower bound for a
// single frame, not for the whole strip, and `key` picks which see-through rules apply.
struct PictureCase {
    const char* file;
    int frames;
    int screenWidth, screenHeight;  // the largest size a frame is drawn at
    Key key;
};

// Feeds both the parameterised tests and the frame comparison below, so a new row is covered by
// all of them. The part of the file name before the dot must stay unique, as it becomes the test's
// name.
const PictureCase kPictures[] = {
    {"sky3.bmp", 1, 1024, 480, Key::None},   {"sky4.bmp", 1, 1024, 480, Key::Skyline},
    {"krest.bmp", 1, 16, 16, Key::Sprite},   {"c.bmp", 1, 64, 64, Key::Sprite},
    {"sh1.bmp", 1, 78, 60, Key::Gun},        {"shoot.bmp", 3, 119, 150, Key::Gun},
    {"skull.bmp", 2, 32, 54, Key::Sprite},   {"skullAtack.bmp", 1, 84, 84, Key::Sprite},
    {"head.bmp", 5, 48, 64, Key::Sprite},    {"CacoAtack.bmp", 3, 64, 72, Key::Sprite},
    {"bullet.bmp", 1, 24, 80, Key::Sprite},  {"GameOver.bmp", 7, 200, 120, Key::Sprite},
    {"CacoDie.bmp", 6, 73, 78, Key::Sprite}, {"LostDie.bmp", 6, 155, 143, Key::Sprite},
    {"FireDie.bmp", 3, 93, 90, Key::Sprite}, {"Fire.bmp", 1, 56, 56, Key::Sprite},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `PictureCase`. Without it a failure would print the struct as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.file;
}

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, AreStripsOfFramesAtLeastTheirOnScreenSize) {
    const PictureCase& c = GetParam();
    const Bmp bmp = ReadBmp24(GameDir() / "data" / c.file);
    ASSERT_TRUE(bmp.ok) << bmp.error;
    // A remainder would make the integer division below round down and shift later frames off
    // their true columns.
    EXPECT_EQ(bmp.width % c.frames, 0) << "width " << bmp.width;
    // With 3 frames drawn 119 wide, the strip must be at least 357 pixels wide.
    EXPECT_GE(bmp.width / c.frames, c.screenWidth);
    EXPECT_GE(bmp.height, c.screenHeight);
}

TEST_P(Pictures, AreSeeThroughOnlyWhereTheyShouldBe) {
    const PictureCase& c = GetParam();
    const Bmp bmp = ReadBmp24(GameDir() / "data" / c.file);
    ASSERT_TRUE(bmp.ok) << bmp.error;
    const int fw = bmp.width / c.frames;
    size_t keyed = 0, blueBlends = 0;
    for (const Rgb& p : bmp.pixels) {
        keyed += p.IsKey();
        // a drawn pixel half-blended into the key would show as a blue fringe
        blueBlends += !p.IsKey() && p.b > 150 && p.r < 60 && p.g < 60;
    }
    EXPECT_EQ(blueBlends, 0u) << "pixels blended with the key colour";
    switch (c.key) {
        case Key::None:
            EXPECT_EQ(keyed, 0u) << "the far sky is drawn without a see-through colour";
            break;
        case Key::Skyline:
            // Checks each column: open at the top, where the far sky shows through, and solid at
            // the bottom. ASSERT stops at the first bad column instead of reporting up to a whole
            // row of them.
            for (int x = 0; x < bmp.width; ++x) {
                ASSERT_TRUE(bmp.At(x, 0).IsKey()) << "top row, x " << x;
                ASSERT_FALSE(bmp.At(x, bmp.height - 1).IsKey()) << "bottom row, x " << x;
            }
            break;
        case Key::Sprite:
        case Key::Gun:
            for (int f = 0; f < c.frames; ++f) {
                // Both ends are inclusive: in a 357-wide strip of 3 frames, `f` = 1 covers columns
                // 119 to 237.
                const int x0 = f * fw, x1 = x0 + fw - 1, y1 = bmp.height - 1;
                EXPECT_TRUE(bmp.At(x0, 0).IsKey() && bmp.At(x1, 0).IsKey()) << "frame " << f + 1;
                if (c.key == Key::Sprite) {
                    EXPECT_TRUE(bmp.At(x0, y1).IsKey() && bmp.At(x1, y1).IsKey())
                        << "frame " << f + 1 << " bottom corners";
                }
                size_t drawn = 0;
                for (int y = 0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        drawn += !bmp.At(x, y).IsKey();
                    }
                }
                // More than a fiftieth of the frame must be drawn: a 119x150 frame has 17850
                // pixels, so 357 is still too few and 358 passes.
                EXPECT_GT(drawn, static_cast<size_t>(fw) * bmp.height / 50)
                    << "frame " << f + 1 << " is nearly empty";
            }
            break;
    }
}

// Compares neighbouring frames only, pixel by pixel at the same place within each frame. One
// differing pixel is enough, and a strip that returns to an earlier frame (A, B, A) passes.
TEST(PictureStrips, AnimationFramesDifferFromEachOther) {
    for (const PictureCase& c : kPictures) {
        if (c.frames == 1) {
            continue;
        }
        SCOPED_TRACE(c.file);
        const Bmp bmp = ReadBmp24(GameDir() / "data" / c.file);
        ASSERT_TRUE(bmp.ok) << bmp.error;
        const int fw = bmp.width / c.frames;
        for (int f = 1; f < c.frames; ++f) {
            size_t changed = 0;
            for (int y = 0; y < bmp.height; ++y) {
                for (int x = 0; x < fw; ++x) {
                    const Rgb a = bmp.At((f - 1) * fw + x, y), b = bmp.At(f * fw + x, y);
                    changed += a.r != b.r || a.g != b.g || a.b != b.b;
                }
            }
            EXPECT_GT(changed, 0u) << "frames " << f << " and " << f + 1 << " are the same";
        }
    }
}

// GoogleTest allows no dot in a test name, so the extension is cut off: "sky3.bmp" gives "sky3".
INSTANTIATE_TEST_SUITE_P(Generated, Pictures, ::testing::ValuesIn(kPictures), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

}  // namespace
}  // namespace assets_test
