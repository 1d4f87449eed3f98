// The life of a death row: frame steps, the caco's held frame, the fall, and
// removals in one step.
#include <gtest/gtest.h>

#include <climits>

#include "tests/world/WorldFixture.h"
#include "world/DeathAnimations.h"
#include "world/EntityTable.h"

namespace {

using DeathAnimationsTest = WorldTest;

// Death rows as they are added: X, Y, Kind, Frame, LastFrame, Extra.
std::vector<int32_t> CacoDeath(int32_t y) {
    return {100, y, 1, 1, 7, 0};
}
std::vector<int32_t> SkullDeath(int32_t y) {
    return {100, y, 2, 1, 6, 40};
}
std::vector<int32_t> FireDeath(int32_t y) {
    return {100, y, 3, 1, 4, 40};
}

TEST_F(DeathAnimationsTest, EachKindShowsItsFramesAndEndsInItsOwnWay) {
    struct Case {
        const char* kind;
        std::vector<int32_t> row;
        std::vector<int32_t> framesAfterEachStep;  // 0: the row is gone
    };
    const Case cases[] = {
        {"caco", CacoDeath(100), {2, 3, 4, 5, 6, 6, 6, 6}},
        {"skull", SkullDeath(100), {2, 3, 4, 5, 0}},
        {"fire", FireDeath(100), {2, 3, 0}},
    };
    for (const Case& c : cases) {
        ClearTable(DeathTable);
        Fill(DeathTable, {c.row});
        for (size_t step = 0; step < c.framesAfterEachStep.size(); ++step) {
            StepDeathFrames();
            int32_t frame = c.framesAfterEachStep[step];
            if (frame == 0) {
                EXPECT_EQ(RowCount(DeathTable), 0) << c.kind << " after step " << step + 1;
            } else {
                ASSERT_EQ(RowCount(DeathTable), 1) << c.kind << " after step " << step + 1;
                EXPECT_EQ(CellInt(DeathTable, DeathColumn::Frame, 0), frame)
                    << c.kind << " after step " << step + 1;
                EXPECT_EQ(CellInt(DeathTable, DeathColumn::Y, 0), 100) << "frames do not fall";
            }
        }
    }
}

TEST_F(DeathAnimationsTest, SeveralRowsEndInOneFrameStepWhereverTheyStand) {
    Fill(DeathTable, {{1, 10, 2, 5, 6, 0},
                      {2, 20, 2, 5, 6, 0},
                      {3, 30, 1, 6, 7, 0},
                      {4, 40, 3, 3, 4, 40},
                      {5, 50, 3, 1, 4, 40},
                      {6, 60, 2, 5, 6, 10}});
    StepDeathFrames();
    EXPECT_EQ(Rows(DeathTable), (TableRows{{3, 30, 1, 6, 7, 0}, {5, 50, 3, 2, 4, 40}}));
}

TEST_F(DeathAnimationsTest, FramesAreComparedAsText) {
    // Frames beyond one digit never occur in play; they show that the test
    // is on the text: "10" orders before "7", so a caco row at "10" is not
    // set back to "6", while "8" is. Kinds other than "1" to "3" only count.
    Fill(DeathTable,
         {{0, 0, 1, 9, 7, 0}, {0, 0, 1, 7, 7, 0}, {0, 0, 2, 9, 10, 0}, {0, 0, 4, 5, 6, 0}});
    StepDeathFrames();
    EXPECT_EQ(Rows(DeathTable),
              (TableRows{{0, 0, 1, 10, 7, 0}, {0, 0, 1, 6, 7, 0}, {0, 0, 4, 6, 6, 0}}));
}

TEST_F(DeathAnimationsTest, DeadCacosFallAndRowsBelowTheScreenEnd) {
    Fill(DeathTable,
         {CacoDeath(484), CacoDeath(485), SkullDeath(485), FireDeath(491), CacoDeath(-20)});
    StepDeathFall();
    EXPECT_EQ(Rows(DeathTable),
              (TableRows{{100, 490, 1, 1, 7, 0}, SkullDeath(485), {100, -14, 1, 1, 7, 0}}));
    StepDeathFall();
    EXPECT_EQ(Rows(DeathTable), (TableRows{SkullDeath(485), {100, -8, 1, 1, 7, 0}}));
}

TEST_F(DeathAnimationsTest, AFallingCacoHoldsItsLastFrameUntilItIsGone) {
    Fill(DeathTable, {CacoDeath(400)});
    int frameSteps = 0;
    while (RowCount(DeathTable) > 0) {
        StepDeathFrames();
        StepDeathFall();
        ++frameSteps;
        if (RowCount(DeathTable) > 0) {
            EXPECT_EQ(CellInt(DeathTable, DeathColumn::Frame, 0), std::min(frameSteps + 1, 6));
        }
        ASSERT_LT(frameSteps, 100);
    }
    EXPECT_EQ(frameSteps, 16);  // 400 + 6 * 16 = 496 is the first Y past 490
}

TEST_F(DeathAnimationsTest, EmptyTableStaysEmpty) {
    StepDeathFrames();
    StepDeathFall();
    EXPECT_EQ(RowCount(DeathTable), 0);
}

TEST_F(DeathAnimationsTest, ExtremeValuesWrapAround) {
    Fill(DeathTable, {{0, INT32_MAX - 2, 1, 3, 7, 0}, {0, 0, 3, INT32_MAX, 4, 40}});
    StepDeathFall();
    EXPECT_EQ(Rows(DeathTable)[0], (std::vector<int32_t>{0, INT32_MIN + 3, 1, 3, 7, 0}));
    StepDeathFrames();
    EXPECT_EQ(Rows(DeathTable),
              (TableRows{{0, INT32_MIN + 3, 1, 4, 7, 0}, {0, 0, 3, INT32_MIN, 4, 40}}));
}

}  // namespace
