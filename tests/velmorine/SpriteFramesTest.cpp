// Where each frame of a strip lies, which frame numbers draw nothing, and
// which draws are culled as wholly off the screen.
#include <gtest/gtest.h>

#include "velmorine/core/SpriteFrames.h"

namespace velmorine {
namespace {

TEST(SpriteFrameSource, FramesCountFromOneAcrossThenDown) {
    struct Case {
        int32_t w, h, across, down, frame;
        Rect expected;
    };
    const Case cases[] = {
        {64, 64, 1, 1, 1, {0, 0, 64, 64}},
        {150, 50, 3, 1, 1, {0, 0, 50, 50}},
        {150, 50, 3, 1, 3, {100, 0, 50, 50}},
        {40, 30, 2, 3, 4, {20, 10, 20, 10}},  // second row, second column
        {40, 30, 2, 3, 5, {0, 20, 20, 10}},
        {10, 5, 3, 1, 3, {6, 0, 3, 5}},  // 10/3 rounds down; column 9 is in no frame
    };
    for (const Case& c : cases) {
        const auto r = SpriteFrameSource(c.w, c.h, c.across, c.down, c.frame);
        ASSERT_TRUE(r) << c.w << "x" << c.h << " frame " << c.frame;
        EXPECT_EQ(*r, c.expected) << c.w << "x" << c.h << " frame " << c.frame;
    }
}

TEST(SpriteFrameSource, OutOfRangeOrDegenerateDrawsNothing) {
    struct Case {
        int32_t w, h, across, down, frame;
    };
    const Case cases[] = {
        {150, 50, 3, 1, 0},         {150, 50, 3, 1, 4},
        {150, 50, 3, 1, -1},        {150, 50, 0, 1, 1},
        {150, 50, 3, 0, 1},         {150, 50, -3, -1, 1},
        {2, 50, 3, 1, 1},           {0, 0, 1, 1, 1},
        {150, 50, 3, 1, INT32_MAX}, {150, 50, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(SpriteFrameSource(c.w, c.h, c.across, c.down, c.frame))
            << c.w << "x" << c.h << " " << c.across << "x" << c.down << " frame " << c.frame;
    }
}

TEST(VisibleDestination, CullsDrawsWhollyOffTheScreenEmptyOrOversized) {
    struct Case {
        int32_t x, y, w, h;
        bool visible;
    };
    const Case cases[] = {
        {0, 0, 640, 480, true},
        {-63, 10, 64, 64, true},
        {-64, 10, 64, 64, false},
        {639, 479, 64, 64, true},
        {640, 10, 64, 64, false},
        {10, 480, 64, 64, false},
        {-384, 1, 1024, 480, true},
        {10, 10, 0, 64, false},
        {10, 10, 64, -1, false},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, false},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, false},
        // Larger than kMaxDrawSide on a side: dropped, however much of it
        // would be on the screen.
        {-1000, -1000, kMaxDrawSide, kMaxDrawSide, true},
        {-1000, 0, kMaxDrawSide + 1, 64, false},
        {0, -1000, 64, kMaxDrawSide + 1, false},
        {-100000, -100000, INT32_MAX, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleDestination(c.x, c.y, c.w, c.h).has_value(), c.visible)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace velmorine
