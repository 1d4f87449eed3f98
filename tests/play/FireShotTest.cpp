/*
 * Checks what one shot does to the game: which target it hits, what it removes, and what it leaves
 * behind. Tests put rows in the enemy tables, place the shot square with AimAt, call FireShot,
 * then read the tables, score, ammo and recorded engine calls. Rows hold world positions while
 * aiming is in screen points, so the fixture's view offset of -100 lies between the two: world x
 * 300 is screen x 200. RectOverlaps, the edge rule for hits, is tested by itself first.
 */
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "play/Shooting.h"
#include "tests/play/PlayFixture.h"

namespace {

class FireShotTest : public PlayFixture {
  protected:
    // Three different point values let a test tell from the score alone which kind was hit.
    FireShotTest() {
        Settings.LostScore = 100;
        Settings.CacoScore = 200;
        Settings.FireScore = 50;
        GameState.ViewOffset = -100;
    }
    // Puts the 6x6 shot square's top-left corner at this screen point.
    static void AimAt(int32_t x, int32_t y) {
        // FireShot puts the square 14 pixels right of and below the crosshair, so aiming at 201
        // needs a crosshair at 187.
        GameState.CrosshairX = x - 14;
        GameState.CrosshairY = y - 14;
    }
    // Returns the row as text, column by column, so that one comparison covers every cell and a
    // failure prints them all.
    static std::vector<std::string> Row(const EntityTable& table, int row) {
        std::vector<std::string> cells;
        for (int column = 0; column < table.ColumnCount(); ++column) {
            cells.push_back(CellText(table, column, row));
        }
        return cells;
    }
    using Cells = std::vector<std::string>;
};

TEST(RectOverlaps, StrictOnEveryEdgeAndSymmetric) {
    struct Case {
        HitRect a;
        HitRect b;
        bool overlap;
    };
    // A rectangle covers its left and top edges but not its right and bottom ones: 10 with width 6
    // covers 10 to 15, so it overlaps a rectangle starting at 15 and only touches one starting at
    // 16.
    const Case cases[] = {
        {{10, 10, 6, 6}, {12, 12, 2, 2}, true},     // inside
        {{10, 10, 6, 6}, {15, 15, 10, 10}, true},   // one pixel in common
        {{10, 10, 6, 6}, {16, 10, 10, 10}, false},  // right edge meets left edge
        {{10, 10, 6, 6}, {0, 10, 10, 10}, false},   // left edge meets right edge
        {{10, 10, 6, 6}, {10, 16, 10, 10}, false},  // bottom meets top
        {{10, 10, 6, 6}, {10, 0, 10, 10}, false},   // top meets bottom
        {{-50, -50, 6, 6}, {-60, -60, 20, 20}, true},
        // Edges are 32-bit sums and wrap: this square's right edge lands far left.
        {{INT32_MAX - 2, 0, 6, 6}, {0, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectOverlaps(c.a, c.b), c.overlap) << c.a.X << "," << c.a.Y << " / " << c.b.X;
        EXPECT_EQ(RectOverlaps(c.b, c.a), c.overlap);
    }
}

// The caco stands at screen x 400, far from the square at 10. The shot still costs a round, taking
// the starting five to 4, but there is no sample, death row or score change.
TEST_F(FireShotTest, AMissSpendsOneRoundAndNothingElse) {
    AppendRow(CacoTable, {500, 300, 1, 1});
    AimAt(10, 10);
    GameState.Score = 40;
    FireShot();
    EXPECT_EQ(GameState.Ammo, 4);
    EXPECT_EQ(GameState.Score, 40);
    EXPECT_EQ(RowCount(CacoTable), 1);
    EXPECT_EQ(RowCount(DeathTable), 0);
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(FireShotTest, EachKindLeavesItsDeathRowSampleAndPoints) {
    struct Case {
        const char* what;
        EntityTable* table;
        std::initializer_list<int32_t> row;
        Cells death;
        uint32_t sample;
        int32_t points;
    };
    // Every target stands at world (300, 200): screen x 200 at this offset.
    const Case cases[] = {
        {"flying skull",
         &SkullTable,
         {300, 200, 4, 2},
         {"300", "200", "2", "1", "6", "4"},
         Snd(5),
         100},
        {"charging skull",
         &SkullTable,
         {300, 200, 10, 12},
         {"300", "200", "2", "1", "6", "10"},
         Snd(5),
         100},
        {"caco", &CacoTable, {300, 200, 3, 3}, {"300", "200", "1", "1", "7", "0"}, Snd(4), 200},
        {"attacking caco",
         &CacoTable,
         {300, 200, 10, 2},
         {"300", "200", "1", "1", "7", "0"},
         Snd(4),
         200},
        {"fire", &FireTable, {300, 200, 18}, {"300", "200", "3", "1", "4", "18"}, Snd(6), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTable(*c.table);
        ClearTable(DeathTable);
        AppendRow(*c.table, c.row);
        GameState.Score = 1000;
        // One pixel inside the corner at (200, 200), so the 6x6 square lies wholly within even the
        // smallest target here.
        AimAt(201, 201);
        engine.ClearCalls();
        FireShot();
        EXPECT_EQ(RowCount(*c.table), 0);
        ASSERT_EQ(RowCount(DeathTable), 1);
        EXPECT_EQ(Row(DeathTable, 0), c.death);
        EXPECT_EQ(engine.calls, std::vector<std::string>{PlaySample(c.sample)});
        EXPECT_EQ(GameState.Score, 1000 + c.points);
    }
}

// Sound off silences the sample only; the death row is still added.
TEST_F(FireShotTest, WithSoundOffAHitPlaysNothing) {
    Settings.sound = false;
    AppendRow(FireTable, {300, 200, 0});
    AimAt(201, 201);
    FireShot();
    EXPECT_EQ(RowCount(DeathTable), 1);
    EXPECT_TRUE(engine.calls.empty());
}

// The four targets other than the one marked elsewhere all lie under the same square, so only the
// search order decides, and each shot takes just one. After the first hit the skull at 298 moves
// from row 2 to row 1, and the second shot finds it there.
TEST_F(FireShotTest, SkullsBeforeCacosBeforeFiresAndTheLowestRowFirst) {
    AppendRow(FireTable, {300, 200, 20});
    AppendRow(CacoTable, {290, 190, 0, 0});
    AppendRow(SkullTable, {1000, 0, 1, 1});  // elsewhere
    AppendRow(SkullTable, {295, 195, 1, 1});
    AppendRow(SkullTable, {298, 198, 2, 1});
    AimAt(201, 201);

    FireShot();
    EXPECT_EQ(Row(SkullTable, 1), (Cells{"298", "198", "2", "1"}));
    EXPECT_EQ(CellText(DeathTable, DeathColumn::X, 0), "295");
    FireShot();
    EXPECT_EQ(RowCount(SkullTable), 1);
    EXPECT_EQ(CellText(DeathTable, DeathColumn::X, 1), "298");
    FireShot();
    EXPECT_EQ(RowCount(CacoTable), 0);
    EXPECT_EQ(RowCount(FireTable), 1);
    FireShot();
    EXPECT_EQ(RowCount(FireTable), 0);
    EXPECT_EQ(GameState.Ammo, 1);
    EXPECT_EQ(GameState.Score, 100 + 100 + 200 + 50);
    EXPECT_EQ(RowCount(DeathTable), 4);
}

// Each target at world X 300 (screen 200) and Y 100; the shot square's
// corner at the given screen point decides.
TEST_F(FireShotTest, TargetRectanglesByKindAndMode) {
    struct Case {
        const char* what;
        EntityTable* table;
        std::initializer_list<int32_t> row;
        int32_t x;
        int32_t y;
        bool hit;
    };
    // With the target's left edge at 200, a square at 194 ends at 200 and only touches it, while
    // 195 hits. A caco is 64 wide, so 263 hits and 264 misses. Its hit height stays 64 when
    // attacking, though that picture is drawn 72 high. Charging skulls use 44 plus Anim and fires
    // 16 plus Growth, matching their drawn sizes.
    const Case cases[] = {
        {"square's right edge on the target's left edge",
         &CacoTable,
         {300, 100, 0, 0},
         194,
         120,
         false},
        {"one pixel over the left edge", &CacoTable, {300, 100, 0, 0}, 195, 120, true},
        {"caco's last column", &CacoTable, {300, 100, 0, 0}, 263, 120, true},
        {"right of the caco", &CacoTable, {300, 100, 0, 0}, 264, 120, false},
        {"attacking caco's 64th row", &CacoTable, {300, 100, 10, 3}, 220, 163, true},
        {"attacking caco's lower 8 rows", &CacoTable, {300, 100, 10, 3}, 220, 164, false},
        {"attacking caco's last drawn row", &CacoTable, {300, 100, 10, 3}, 220, 171, false},
        {"charging skull, Anim 6: 50 square", &SkullTable, {300, 100, 10, 6}, 249, 149, true},
        {"charging skull, just right of it", &SkullTable, {300, 100, 10, 6}, 250, 120, false},
        {"charging skull, just below it", &SkullTable, {300, 100, 10, 6}, 220, 150, false},
        {"charging skull, Anim 0: 44 square", &SkullTable, {300, 100, 10, 0}, 243, 143, true},
        {"charging skull, Anim 0, beyond 44", &SkullTable, {300, 100, 10, 0}, 244, 120, false},
        {"flying skull's last column", &SkullTable, {300, 100, 3, 30}, 231, 120, true},
        {"flying skull, 32 wide whatever its Anim",
         &SkullTable,
         {300, 100, 3, 30},
         232,
         120,
         false},
        {"flying skull's last row", &SkullTable, {300, 100, 0, 2}, 210, 153, true},
        {"below the flying skull", &SkullTable, {300, 100, 0, 2}, 210, 154, false},
        {"fire, Growth 10: 26 square", &FireTable, {300, 100, 10}, 225, 125, true},
        {"fire, beyond 26", &FireTable, {300, 100, 10}, 226, 110, false},
        {"above the target", &FireTable, {300, 100, 10}, 210, 94, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three tables are cleared because a missed target stays in its table and could take
        // the next case's shot.
        for (EntityTable* table : {&SkullTable, &CacoTable, &FireTable}) {
            ClearTable(*table);
        }
        AppendRow(*c.table, c.row);
        AimAt(c.x, c.y);
        // Ammo is not refilled between cases, so the loop fires far more than five shots and
        // depends on FireShot testing for hits whatever the count.
        FireShot();
        EXPECT_EQ(RowCount(*c.table), c.hit ? 0 : 1);
    }
}

// Only the second skull is under the square. The later rows differ in every column, so a column
// left unshifted would show up as a mixed row.
TEST_F(FireShotTest, ARemovedRowMovesTheLaterRowsUpInEveryColumn) {
    AppendRow(SkullTable, {0, 0, 0, 1});
    AppendRow(SkullTable, {300, 200, 1, 2});
    AppendRow(SkullTable, {-500, 30, 4, 1});
    AppendRow(SkullTable, {-600, 40, 10, 22});
    AimAt(201, 201);
    FireShot();
    ASSERT_EQ(RowCount(SkullTable), 3);
    EXPECT_EQ(Row(SkullTable, 0), (Cells{"0", "0", "0", "1"}));
    EXPECT_EQ(Row(SkullTable, 1), (Cells{"-500", "30", "4", "1"}));
    EXPECT_EQ(Row(SkullTable, 2), (Cells{"-600", "40", "10", "22"}));
}

// A speed of INT32_MIN scrolls the view to INT32_MIN + 1; a caco that has
// flown to the far end of the integers then wraps round into the view.
TEST_F(FireShotTest, ScreenXWrapsAroundWithTheView) {
    // The two numbers sum to -2^32 + 101, so the caco covers screen x 101 to 164 and the square at
    // 120 hits it. The death row keeps the unwrapped world x, INT32_MIN + 100.
    GameState.ViewOffset = INT32_MIN + 1;
    AppendRow(CacoTable, {INT32_MIN + 100, 200, 0, 0});
    AimAt(120, 220);
    FireShot();
    EXPECT_EQ(RowCount(CacoTable), 0) << "screen x 101";
    EXPECT_EQ(Row(DeathTable, 0), (Cells{"-2147483548", "200", "1", "1", "7", "0"}));
}

TEST_F(FireShotTest, ScoreWrapsAroundAtTheTopOfItsRange) {
    // Adding the caco's 200 points passes the top: the first point gives INT32_MIN and the other
    // 199 count up from there.
    GameState.Score = INT32_MAX;
    AppendRow(CacoTable, {300, 200, 0, 0});
    AimAt(201, 201);
    FireShot();
    EXPECT_EQ(GameState.Score, INT32_MIN + 199);
}

}  // namespace
