// New cacos and skulls, their movement by Mode, and the skull animation.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "tests/world/WorldFixture.h"
#include "world/EntityTable.h"
#include "world/Random.h"
#include "world/Settings.h"
#include "world/Spawning.h"

namespace {

using SpawningTest = WorldTest;

// The draws come in the order y, x, mode: y is 300 plus the first, x is 24 plus the second. Draws
// of 7, 500 and 2 give x 524, y 307 and mode 2, which is also written to AttackFrame.
TEST_F(SpawningTest, ACacoTakesThreeDrawsAndItsModeFillsAttackFrameToo) {
    struct Case {
        int32_t a, b, m;
        std::vector<int32_t> row;
    };
    const Case cases[] = {
        {0, 0, 0, {24, 300, 0, 0}},
        {199, 999, 4, {1023, 499, 4, 4}},
        {7, 500, 2, {524, 307, 2, 2}},
    };
    for (const Case& c : cases) {
        ClearTable(CacoTable);
        drawRanges.clear();
        Script({c.a, c.b, c.m});
        SpawnCaco();
        // Checks the range asked for in each draw, and with it the order; the row alone would not
        // show a draw made over a wrong range.
        EXPECT_EQ(drawRanges, (std::vector<int32_t>{200, 1000, 5}));
        EXPECT_EQ(Rows(CacoTable), TableRows{c.row});
    }
    EXPECT_TRUE(engine.calls.empty());
}

// Modes 0 to 2 fly right and start at x = -60 plus the last draw, so at most -31. Modes 3 and 4
// fly left and start at 1024 plus it, so at most 1053. The first draw gives y, from 20 to 359, and
// Anim starts at 1.
TEST_F(SpawningTest, ASkullStartsBeyondTheEndItFliesAwayFrom) {
    struct Case {
        int32_t y, m, r;
        std::vector<int32_t> row;
    };
    const Case cases[] = {
        {0, 0, 0, {-60, 20, 0, 1}},  {339, 2, 29, {-31, 359, 2, 1}},  {10, 1, 5, {-55, 30, 1, 1}},
        {0, 3, 0, {1024, 20, 3, 1}}, {339, 4, 29, {1053, 359, 4, 1}},
    };
    for (const Case& c : cases) {
        ClearTable(SkullTable);
        drawRanges.clear();
        Script({c.y, c.m, c.r});
        SpawnSkull();
        EXPECT_EQ(drawRanges, (std::vector<int32_t>{340, 5, 30})) << "mode " << c.m;
        EXPECT_EQ(Rows(SkullTable), TableRows{c.row}) << "mode " << c.m;
    }
}

TEST_F(SpawningTest, SpawnsFromTheGameGeneratorStayInTheirRanges) {
    // Without this the fixture would answer every draw with 0 and all spawns would be alike.
    SetRandomOverrideForTests({});
    SeedRandom(2024);
    std::set<int32_t> cacoModes, skullModes;
    for (int i = 0; i < 2000; ++i) {
        SpawnCaco();
        SpawnSkull();
    }
    // The loops below read 2000 rows from both tables, so a wrong count must end the test here.
    ASSERT_EQ(RowCount(CacoTable), 2000);
    ASSERT_EQ(RowCount(SkullTable), 2000);
    for (int row = 0; row < 2000; ++row) {
        int32_t x = CellInt(CacoTable, CacoColumn::X, row);
        int32_t y = CellInt(CacoTable, CacoColumn::Y, row);
        int32_t mode = CellInt(CacoTable, CacoColumn::Mode, row);
        EXPECT_TRUE(x >= 24 && x <= 1023 && y >= 300 && y <= 499 && mode >= 0 && mode <= 4);
        EXPECT_EQ(CellInt(CacoTable, CacoColumn::AttackFrame, row), mode);
        cacoModes.insert(mode);

        int32_t sx = CellInt(SkullTable, SkullColumn::X, row);
        int32_t sy = CellInt(SkullTable, SkullColumn::Y, row);
        int32_t smode = CellInt(SkullTable, SkullColumn::Mode, row);
        bool left = smode >= 0 && smode <= 2 && sx >= -60 && sx <= -31;
        bool right = (smode == 3 || smode == 4) && sx >= 1024 && sx <= 1053;
        EXPECT_TRUE((left || right) && sy >= 20 && sy <= 359);
        EXPECT_EQ(CellInt(SkullTable, SkullColumn::Anim, row), 1);
        skullModes.insert(smode);
    }
    // Staying in range is not enough: all five modes must turn up, or a spawn stuck on one mode
    // would pass.
    EXPECT_EQ(cacoModes.size(), 5u);
    EXPECT_EQ(skullModes.size(), 5u);
}

TEST_F(SpawningTest, MovementFollowsTheModeByRange) {
    Settings.speed = 7;
    struct Case {
        int32_t mode;
        int32_t dx;
        int32_t cacoDy;
    };
    // 0 to 2 right, 3 to 5 left, 10 stands still, anything else only rises.
    const Case cases[] = {{-1, 0, -7}, {0, 7, -7},  {1, 7, -7},  {2, 7, -7},
                          {3, -7, -7}, {4, -7, -7}, {5, -7, -7}, {6, 0, -7},
                          {9, 0, -7},  {10, 0, 0},  {11, 0, -7}, {INT32_MIN, 0, -7}};
    // All cases go into the tables together and are moved by one call, so row i belongs to case i
    // and no row may affect another.
    for (const Case& c : cases) {
        Fill(CacoTable, {{500, 100, c.mode, 1}});
        Fill(SkullTable, {{500, 100, c.mode, 2}});
    }
    MoveEnemies();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Rows(CacoTable)[i], (std::vector<int32_t>{500 + c.dx, 100 + c.cacoDy, c.mode, 1}))
            << "caco mode " << c.mode;
        // A skull keeps its y in every mode; only cacos rise.
        EXPECT_EQ(Rows(SkullTable)[i], (std::vector<int32_t>{500 + c.dx, 100, c.mode, 2}))
            << "skull mode " << c.mode;
    }
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(drawRanges.empty());
}

// Nothing is removed or held at an edge. Two moves at speed 300 take the caco from 24 to 624 and
// from -1000 to -1600, and the skull from 5000 to 5600.
TEST_F(SpawningTest, EnemiesOutOfTheWorldStayAndKeepMoving) {
    Settings.speed = 300;
    Fill(CacoTable, {{24, -1000, 1, 1}});
    Fill(SkullTable, {{5000, 40, 0, 1}});
    MoveEnemies();
    MoveEnemies();
    EXPECT_EQ(Rows(CacoTable), (TableRows{{624, -1600, 1, 1}}));
    EXPECT_EQ(Rows(SkullTable), (TableRows{{5600, 40, 0, 1}}));
}

TEST_F(SpawningTest, EmptyTablesStayEmpty) {
    MoveEnemies();
    ToggleSkullAnim();
    EXPECT_EQ(RowCount(CacoTable), 0);
    EXPECT_EQ(RowCount(SkullTable), 0);
}

// Positions wrap at 32 bits. 1 + INT32_MAX becomes INT32_MIN, and -2 - INT32_MAX becomes
// INT32_MAX, while 0 - INT32_MAX still fits.
TEST_F(SpawningTest, MovementWrapsAroundWithExtremeSpeeds) {
    Settings.speed = INT32_MAX;
    Fill(CacoTable, {{1, -1, 0, 0}, {-2, 0, 3, 3}});
    Fill(SkullTable, {{1, 20, 0, 1}, {-2, 20, 4, 1}});
    MoveEnemies();
    EXPECT_EQ(Rows(CacoTable),
              (TableRows{{INT32_MIN, INT32_MIN, 0, 0}, {INT32_MAX, -INT32_MAX, 3, 3}}));
    EXPECT_EQ(Rows(SkullTable), (TableRows{{INT32_MIN, 20, 0, 1}, {INT32_MAX, 20, 4, 1}}));

    // INT32_MIN has no positive counterpart, so moving by it needs wrapping as well: 0 - INT32_MIN
    // gives INT32_MIN again, and 1 - INT32_MIN gives INT32_MIN + 1.
    Settings.speed = INT32_MIN;
    ClearTable(CacoTable);
    Fill(CacoTable, {{0, 0, 0, 0}, {-1, 1, 4, 4}});
    MoveEnemies();
    EXPECT_EQ(Rows(CacoTable),
              (TableRows{{INT32_MIN, INT32_MIN, 0, 0}, {INT32_MAX, INT32_MIN + 1, 4, 4}}));
}

// Only the values 1 and 2 change places, even in mode 10. Others, such as 38 in the middle of a
// charge, must stay, or the swap would disturb the count towards 40.
TEST_F(SpawningTest, TheAnimationSwapsFramesOneAndTwoWhateverTheMode) {
    Fill(SkullTable, {{0, 20, 0, 1},
                      {0, 20, 3, 2},
                      {0, 20, 10, 2},
                      {0, 20, 10, 1},
                      {0, 20, 10, 4},
                      {0, 20, 10, 38},
                      {0, 20, 1, 0},
                      {0, 20, 1, -1}});
    ToggleSkullAnim();
    EXPECT_EQ(Rows(SkullTable), (TableRows{{0, 20, 0, 2},
                                           {0, 20, 3, 1},
                                           {0, 20, 10, 1},
                                           {0, 20, 10, 2},
                                           {0, 20, 10, 4},
                                           {0, 20, 10, 38},
                                           {0, 20, 1, 0},
                                           {0, 20, 1, -1}}));
}

}  // namespace
