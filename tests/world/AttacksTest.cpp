// Attack starts and their windows, the caco's spit, fires that grow and
// burst, skull charges that explode, and the hurt zone.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/world/WorldFixture.h"
#include "world/Attacks.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Spawning.h"

namespace {

using Calls = std::vector<std::string>;

// Sample handles as WorldTest::NumberSamples gives them out.
const std::string kPlayRanenie = "PlaySample(103)";
const std::string kPlayLostDie = "PlaySample(105)";
const std::string kPlayFireDie = "PlaySample(106)";
const std::string kPlaySkullAtack = "PlaySample(107)";
const std::string kPlayCacoAtac = "PlaySample(108)";

// Starts each test with numbered samples, five health and a view shifted by 100, so that a mix-up
// of world X and screen x shows in the results. For example, WorldX(300) is 400, and 400 - 100
// gives screen x 300 again.
class AttacksTest : public WorldTest {
  protected:
    AttacksTest() {
        NumberSamples();
        GameState.Health = 5;
        GameState.ViewOffset = -100;  // screen x = X - 100
    }
    // World X of a screen x under the test's view.
    static int32_t WorldX(int32_t screenX) { return screenX + 100; }
};

// ---- attack starts ----

TEST_F(AttacksTest, NoAttackStartsWithTwoRowsOrFewer) {
    // With 0, 1 or 2 rows both starts must leave before drawing a random number. The list of draw
    // ranges is not cleared between rounds, so a draw in an earlier round would show up in the
    // later ones as well.
    for (int rows = 0; rows <= 2; ++rows) {
        ClearTable(CacoTable);
        ClearTable(SkullTable);
        for (int i = 0; i < rows; ++i) {
            Fill(CacoTable, {{WorldX(300), 100, 1, 1}});
            Fill(SkullTable, {{WorldX(300), 100, 1, 1}});
        }
        StartCacoAttack();
        StartSkullAttack();
        EXPECT_TRUE(drawRanges.empty()) << rows << " rows";
        for (int row = 0; row < rows; ++row) {
            EXPECT_TRUE(CellIs(CacoTable, CacoColumn::Mode, row, "1"));
            EXPECT_TRUE(CellIs(SkullTable, SkullColumn::Mode, row, "1"));
        }
    }
    EXPECT_TRUE(engine.calls.empty());
}

// The row is drawn from a range one smaller than the row count. With 10 rows the range is 9, the
// highest pick is 8, and row 9 is out of reach.
TEST_F(AttacksTest, ThePickNeverFallsOnTheRowAppendedLast) {
    for (int rows : {3, 4, 10}) {
        ClearTable(CacoTable);
        ClearTable(SkullTable);
        drawRanges.clear();
        for (int i = 0; i < rows; ++i) {
            Fill(CacoTable, {{WorldX(300), 100, 1, 1}});
            Fill(SkullTable, {{WorldX(300), 100, 1, 1}});
        }
        // One scripted draw for the caco and one for the skull, both the highest value their range
        // allows.
        Script({rows - 2, rows - 2});
        StartCacoAttack();
        StartSkullAttack();
        EXPECT_EQ(drawRanges, (std::vector<int32_t>{rows - 1, rows - 1}));
        EXPECT_TRUE(CellIs(CacoTable, CacoColumn::Mode, rows - 2, "10"));
        EXPECT_TRUE(CellIs(SkullTable, SkullColumn::Mode, rows - 2, "10"));
    }
}

TEST_F(AttacksTest, ACacoAttacksOnlyInsideItsWindow) {
    struct Case {
        int32_t screenX;
        int32_t y;
        bool starts;
    };
    // The cases sit on both sides of each bound: a caco may start at screen x 5 to 599 and y 1 to
    // 179, ends included.
    const Case cases[] = {
        {4, 100, false}, {5, 100, true},   {599, 100, true},  {600, 100, false}, {300, 0, false},
        {300, 1, true},  {300, 179, true}, {300, 180, false}, {300, -5, false},  {-50, 100, false},
    };
    for (const Case& c : cases) {
        ClearTable(CacoTable);
        // The two zero rows bring the table to three, the fewest that let an attack start; the
        // scripted 0 then picks the row under test.
        Fill(CacoTable, {{WorldX(c.screenX), c.y, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}});
        Script({0});
        StartCacoAttack();
        // A start sets the mode to 10 and the attack frame to 1. A refused start must leave the
        // old 2 and 2 as they were, and the pick is not repeated on another row.
        std::vector<int32_t> expected = c.starts
                                            ? std::vector<int32_t>{WorldX(c.screenX), c.y, 10, 1}
                                            : std::vector<int32_t>{WorldX(c.screenX), c.y, 2, 2};
        EXPECT_EQ(Rows(CacoTable)[0], expected) << "screen x " << c.screenX << ", y " << c.y;
    }
    EXPECT_TRUE(engine.calls.empty()) << "a caco's attack start is silent";
}

TEST_F(AttacksTest, ASkullChargesInsideItsColumnsAtAnyHeight) {
    struct Case {
        int32_t screenX;
        int32_t y;
        bool starts;
    };
    // The columns are the same 5 to 599 as for the caco, but y 400 and y 180 start as well, since
    // height is not tested for a skull.
    const Case cases[] = {{4, 100, false}, {5, 400, true}, {599, 180, true}, {600, 100, false}};
    for (bool sound : {true, false}) {
        Settings.sound = sound;
        for (const Case& c : cases) {
            ClearTable(SkullTable);
            engine.ClearCalls();
            Fill(SkullTable, {{WorldX(c.screenX), c.y, 3, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
            Script({0});
            StartSkullAttack();
            // A charge begins with the animation value at 2, whatever it was before; here it was
            // 1.
            std::vector<int32_t> expected =
                c.starts ? std::vector<int32_t>{WorldX(c.screenX), c.y, 10, 2}
                         : std::vector<int32_t>{WorldX(c.screenX), c.y, 3, 1};
            EXPECT_EQ(Rows(SkullTable)[0], expected) << "screen x " << c.screenX;
            // The sound setting decides about the sample alone: with sound off the row still
            // changes, and a refused start is silent in both rounds.
            EXPECT_EQ(engine.calls, (c.starts && sound ? Calls{kPlaySkullAtack} : Calls{}));
        }
    }
}

TEST_F(AttacksTest, AnEnemyAlreadyAttackingIsNotStartedAgain) {
    // "1" and "100" are not the text "10": those enemies may start.
    Fill(CacoTable, {{WorldX(300), 100, 10, 3},
                     {WorldX(300), 100, 1, 1},
                     {WorldX(300), 100, 100, 0},
                     {0, 0, 0, 0}});
    Fill(SkullTable, {{WorldX(300), 100, 10, 12},
                      {WorldX(300), 100, 1, 1},
                      {WorldX(300), 100, 100, 2},
                      {0, 0, 0, 1}});
    Settings.sound = true;
    // Four rows give a draw range of 3, so the picks 0, 1 and 2 reach every row but the last. Pick
    // 0 meets the enemies already in mode 10, whose frames 3 and 12 must survive.
    for (int32_t pick : {0, 1, 2}) {
        Script({pick, pick});
        StartCacoAttack();
        StartSkullAttack();
    }
    EXPECT_EQ(Rows(CacoTable), (TableRows{{WorldX(300), 100, 10, 3},
                                          {WorldX(300), 100, 10, 1},
                                          {WorldX(300), 100, 10, 1},
                                          {0, 0, 0, 0}}));
    EXPECT_EQ(Rows(SkullTable), (TableRows{{WorldX(300), 100, 10, 12},
                                           {WorldX(300), 100, 10, 2},
                                           {WorldX(300), 100, 10, 2},
                                           {0, 0, 0, 1}}));
    // Three picks but two samples: the skull already charging is neither restarted nor heard
    // again.
    EXPECT_EQ(engine.calls, (Calls{kPlaySkullAtack, kPlaySkullAtack}));
}

// ---- the caco's attack and its fire ----

TEST_F(AttacksTest, ACacoAttackRunsThreeStepsAndSpitsAFireOnTheFourth) {
    for (bool sound : {true, false}) {
        Settings.sound = sound;
        ClearTable(CacoTable);
        ClearTable(FireTable);
        engine.ClearCalls();
        drawRanges.clear();
        Fill(CacoTable, {{WorldX(200), 60, 4, 4}, {0, 0, 1, 1}, {0, 0, 1, 1}});
        Script({0});
        StartCacoAttack();
        // The start left the frame at 1, so two steps bring it to 2 and 3 with no fire yet.
        for (int32_t frame : {2, 3}) {
            StepCacoAttack();
            EXPECT_EQ(Rows(CacoTable)[0], (std::vector<int32_t>{WorldX(200), 60, 10, frame}));
            EXPECT_EQ(RowCount(FireTable), 0);
        }
        // The step that reaches frame 4 ends the attack and draws the caco's next mode, here 3.
        Script({3});
        StepCacoAttack();
        EXPECT_EQ(Rows(CacoTable)[0], (std::vector<int32_t>{WorldX(200), 60, 3, 4}));
        // The fire appears 32 to the right of and 32 below the caco's position: y 60 becomes 92.
        // Its growth value starts at 0.
        EXPECT_EQ(Rows(FireTable), (TableRows{{WorldX(200) + 32, 92, 0}}));
        EXPECT_EQ(engine.calls, (sound ? Calls{kPlayCacoAtac} : Calls{}));
        // The first range, 2, is the pick among three rows less one; the second, 5, is the draw of
        // the new mode, which gives 0 to 4.
        EXPECT_EQ(drawRanges, (std::vector<int32_t>{2, 5}));

        // Moving again, it is no longer stepped.
        StepCacoAttack();
        EXPECT_EQ(Rows(CacoTable)[0], (std::vector<int32_t>{WorldX(200), 60, 3, 4}));
    }
}

TEST_F(AttacksTest, EveryAttackingCacoStepsInRowOrder) {
    Settings.sound = true;
    Fill(CacoTable,
         {{10, 20, 10, 3}, {0, 0, 1, 1}, {30, 40, 10, 1}, {50, 60, 10, 3}, {0, 0, 100, 3}});
    // The draws are used up in row order: row 0 ends its attack first and gets mode 4, row 3 gets
    // mode 0. Row 2 merely goes from frame 1 to 2 and draws nothing.
    Script({4, 0});
    StepCacoAttack();
    // The last row has frame 3 but mode 100, so it stays as it is: the mode must be exactly 10 for
    // a step.
    EXPECT_EQ(
        Rows(CacoTable),
        (TableRows{{10, 20, 4, 4}, {0, 0, 1, 1}, {30, 40, 10, 2}, {50, 60, 0, 4}, {0, 0, 100, 3}}));
    EXPECT_EQ(Rows(FireTable), (TableRows{{42, 52, 0}, {82, 92, 0}}));
    EXPECT_EQ(drawRanges, (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(engine.calls, (Calls{kPlayCacoAtac, kPlayCacoAtac}));
}

// ---- fires ----

TEST_F(AttacksTest, AFireBurstsOnItsTwentiethGrowthStep) {
    Settings.sound = true;
    // SpawnFire adds 32 to both coordinates, so these arguments put the fire at screen x 300 and y
    // 200.
    SpawnFire(WorldX(300) - 32, 168);
    engine.ClearCalls();
    // Each step adds 2. After 19 steps the value is 38, and the twentieth brings it to 40, where
    // the fire bursts.
    for (int step = 1; step <= 19; ++step) {
        GrowFires();
        ASSERT_EQ(Rows(FireTable), (TableRows{{WorldX(300), 200, 2 * step}})) << "step " << step;
    }
    EXPECT_TRUE(engine.calls.empty());
    GrowFires();
    EXPECT_EQ(RowCount(FireTable), 0);
    // The burst moves the fire's position into a death row of kind 3, at frame 1 with last frame
    // 4; the 40 at the end is the value at which it burst.
    EXPECT_EQ(Rows(DeathTable), (TableRows{{WorldX(300), 200, 3, 1, 4, 40}}));
    EXPECT_EQ(CellText(DeathTable, DeathColumn::Extra, 0), "40");
    EXPECT_EQ(GameState.Health, 4);
    // The burst is heard before the hurt. Both belong to the same step, which also takes one
    // health.
    EXPECT_EQ(engine.calls, (Calls{kPlayFireDie, kPlayRanenie}));
}

TEST_F(AttacksTest, TwoFiresBurstInOneStepAndTheOthersKeepGrowing) {
    Settings.sound = true;
    // Rows 0 and 2 reach 40 together. The rows behind them move up when they are removed, yet each
    // must still grow exactly once: 10 to 12 and 0 to 2.
    Fill(FireTable,
         {{WorldX(10), 1, 38}, {WorldX(20), 2, 10}, {WorldX(30), 3, 38}, {WorldX(40), 4, 0}});
    GrowFires();
    EXPECT_EQ(Rows(FireTable), (TableRows{{WorldX(20), 2, 12}, {WorldX(40), 4, 2}}));
    EXPECT_EQ(Rows(DeathTable),
              (TableRows{{WorldX(10), 1, 3, 1, 4, 40}, {WorldX(30), 3, 3, 1, 4, 40}}));
    EXPECT_EQ(GameState.Health, 3);
    // The samples come in pairs because one burst is dealt with completely, hurt included, before
    // the next fire is looked at.
    EXPECT_EQ(engine.calls, (Calls{kPlayFireDie, kPlayRanenie, kPlayFireDie, kPlayRanenie}));
}

// The burst needs the value to be exactly 40 after a step. From 39 it goes to 41 and 43, from 40
// to 42 and 44, so both fires pass the mark and go on growing.
TEST_F(AttacksTest, AFireThatStepsOverFortyNeverBursts) {
    Fill(FireTable, {{WorldX(10), 1, 39}, {WorldX(10), 1, 40}});
    GrowFires();
    GrowFires();
    EXPECT_EQ(Rows(FireTable), (TableRows{{WorldX(10), 1, 43}, {WorldX(10), 1, 44}}));
    EXPECT_EQ(RowCount(DeathTable), 0);
}

TEST_F(AttacksTest, GrowingNoFiresDoesNothing) {
    GrowFires();
    EXPECT_EQ(RowCount(DeathTable), 0);
    EXPECT_EQ(GameState.Health, 5);
}

// ---- skull charges ----

TEST_F(AttacksTest, AnEvenChargeEndsAtFortyAndAnOddOneAtFortyOne) {
    struct Case {
        bool flippedToOdd;
        int steps;
        int32_t end;
    };
    // A charge adds 2 per step and ends at 40 or more. From 2, 19 steps give 2 + 38 = 40; from 1,
    // 19 steps give 39, so a twentieth is needed and ends at 41.
    const Case cases[] = {{false, 19, 40}, {true, 20, 41}};
    for (const Case& c : cases) {
        ClearTable(SkullTable);
        ClearTable(DeathTable);
        Fill(SkullTable, {{WorldX(300), 150, 0, 1}, {0, 20, 0, 1}, {0, 20, 0, 1}});
        Script({0});
        StartSkullAttack();
        if (c.flippedToOdd) {
            ToggleSkullAnim();  // 2 back to 1 before the first charge step
        }
        // Stops one step short of the end, where the value is 38 or 39 and the skull must still be
        // in its table.
        for (int step = 1; step < c.steps; ++step) {
            StepSkullCharge();
        }
        ASSERT_EQ(Rows(SkullTable)[0], (std::vector<int32_t>{WorldX(300), 150, 10, c.end - 2}));
        ASSERT_EQ(RowCount(DeathTable), 0);
        StepSkullCharge();
        int32_t othersAnim = c.flippedToOdd ? 2 : 1;  // the flip turned them too
        EXPECT_EQ(Rows(SkullTable), (TableRows{{0, 20, 0, othersAnim}, {0, 20, 0, othersAnim}}));
        // The death row keeps the value at which the charge ended, 40 or 41, so the two kinds of
        // charge stay distinguishable there.
        EXPECT_EQ(Rows(DeathTable), (TableRows{{WorldX(300), 150, 2, 1, 6, c.end}}));
    }
}

TEST_F(AttacksTest, OnlyChargingSkullsGrowButAnyGrownSkullExplodes) {
    // Growth asks for mode 10, but the check for the end looks at each row's value whatever its
    // mode. The third skull is in mode 3 and does not grow, yet its 45 is past 40 and it explodes
    // with that value unchanged.
    Fill(SkullTable, {{WorldX(10), 20, 1, 2},
                      {WorldX(20), 30, 100, 2},
                      {WorldX(30), 40, 3, 45},
                      {WorldX(40), 50, 10, 36}});
    StepSkullCharge();
    EXPECT_EQ(
        Rows(SkullTable),
        (TableRows{{WorldX(10), 20, 1, 2}, {WorldX(20), 30, 100, 2}, {WorldX(40), 50, 10, 38}}));
    EXPECT_EQ(Rows(DeathTable), (TableRows{{WorldX(30), 40, 2, 1, 6, 45}}));
}

TEST_F(AttacksTest, SeveralSkullsExplodeInOneStep) {
    Settings.sound = true;
    // Three of the four skulls pass 40 in this step, two of them next to each other at the end. A
    // scan that skipped a row after a removal would leave the last one standing.
    Fill(SkullTable, {{WorldX(5), 20, 10, 38},
                      {WorldX(6), 21, 10, 20},
                      {WorldX(7), 22, 10, 39},
                      {WorldX(8), 23, 10, 38}});
    StepSkullCharge();
    EXPECT_EQ(Rows(SkullTable), (TableRows{{WorldX(6), 21, 10, 22}}));
    EXPECT_EQ(Rows(DeathTable), (TableRows{{WorldX(5), 20, 2, 1, 6, 40},
                                           {WorldX(7), 22, 2, 1, 6, 41},
                                           {WorldX(8), 23, 2, 1, 6, 40}}));
    // Three explosions inside the zone take one health each: 5 - 3 = 2.
    EXPECT_EQ(GameState.Health, 2);
    EXPECT_EQ(engine.calls, (Calls{kPlayLostDie, kPlayRanenie, kPlayLostDie, kPlayRanenie,
                                   kPlayLostDie, kPlayRanenie}));
}

// ---- the hurt zone ----

TEST_F(AttacksTest, OnlyBurstsAndExplosionsInTheHurtZoneCostHealth) {
    struct Case {
        int32_t screenX;
        bool hurts;
    };
    // The zone is screen x 0 to 619, ends included. It reaches beyond the columns in which attacks
    // may start, so a fire or skull near the edge can still hurt.
    const Case cases[] = {{-1, false}, {0, true}, {619, true}, {620, false}, {-5000, false}};
    for (bool sound : {true, false}) {
        Settings.sound = sound;
        for (const Case& c : cases) {
            ClearTable(FireTable);
            ClearTable(SkullTable);
            ClearTable(DeathTable);
            GameState.Health = 5;
            engine.ClearCalls();
            // Both rows are one step from their end, since 38 + 2 = 40, so a single call finishes
            // each of them.
            Fill(FireTable, {{WorldX(c.screenX), 470, 38}});
            Fill(SkullTable, {{WorldX(c.screenX), 470, 10, 38}});

            GrowFires();
            EXPECT_EQ(GameState.Health, c.hurts ? 4 : 5) << "fire at screen x " << c.screenX;
            StepSkullCharge();
            // The skull's loss comes on top of the fire's: inside the zone health goes 5, 4, 3.
            EXPECT_EQ(GameState.Health, c.hurts ? 3 : 5) << "skull at screen x " << c.screenX;

            Calls expected;
            // Outside the zone the burst and explosion samples are missing too, not just the hurt
            // sample. With sound off the health is still lost.
            if (c.hurts && sound) {
                expected = {kPlayFireDie, kPlayRanenie, kPlayLostDie, kPlayRanenie};
            }
            EXPECT_EQ(engine.calls, expected) << "screen x " << c.screenX;
            EXPECT_EQ(RowCount(DeathTable), 2) << "a death row either way";
        }
    }
}

// Three bursts at 1 health give -2: the step neither stops at zero nor limits the value, so code
// that reads Health must expect negative numbers.
TEST_F(AttacksTest, HealthHasNoLowerBoundHere) {
    GameState.Health = 1;
    Fill(FireTable, {{WorldX(1), 1, 38}, {WorldX(2), 1, 38}, {WorldX(3), 1, 38}});
    GrowFires();
    EXPECT_EQ(GameState.Health, -2);
}

// ---- extreme values wrap around ----

TEST_F(AttacksTest, ExtremeValuesWrapAround) {
    // Adding 32 passes the largest integer and goes on from the smallest: INT32_MAX + 32 becomes
    // INT32_MIN + 31, and INT32_MAX - 31 + 32 becomes INT32_MIN.
    SpawnFire(INT32_MAX, INT32_MAX - 31);
    EXPECT_EQ(Rows(FireTable), (TableRows{{INT32_MIN + 31, INT32_MIN, 0}}));

    // A view scrolled to the end of the integers wraps the screen x too.
    ClearTable(FireTable);
    GameState.ViewOffset = INT32_MAX;
    GameState.Health = INT32_MIN;
    // The first fire's screen x is 1 + INT32_MAX, which wraps to INT32_MIN and lies outside the
    // zone; the second's is exactly 0. Taking one from INT32_MIN health then wraps to INT32_MAX.
    Fill(FireTable, {{1, 0, 38}, {-INT32_MAX, 0, 38}});
    GrowFires();
    EXPECT_EQ(GameState.Health, INT32_MAX) << "only the second burst, at screen x 0, hurts";

    // The caco's frame grows by 1 and the skull's value by 2, so they wrap to INT32_MIN and
    // INT32_MIN + 1. Neither counts as an end: the first is not 4, the second is far below 40.
    Fill(CacoTable, {{0, 0, 10, INT32_MAX}});
    Fill(SkullTable, {{0, 0, 10, INT32_MAX}});
    StepCacoAttack();
    StepSkullCharge();
    EXPECT_EQ(CellInt(CacoTable, CacoColumn::AttackFrame, 0), INT32_MIN);
    EXPECT_EQ(CellInt(SkullTable, SkullColumn::Anim, 0), INT32_MIN + 1);
    EXPECT_EQ(RowCount(SkullTable), 1);

    GameState.ViewOffset = INT32_MIN;
    // The caco from the wrap check above is still in the table and would otherwise be row 0, the
    // one picked.
    ClearTable(CacoTable);
    Fill(CacoTable, {{-1, 100, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    Script({0});
    StartCacoAttack();
    EXPECT_TRUE(CellIs(CacoTable, CacoColumn::Mode, 0, "1")) << "screen x wraps to 2147483647";
}

}  // namespace
