// The removal scans go over a table once. Here they are checked against
// scans written the long way, starting again at the first row after every
// removal, on random tables with awkward values: the tables, Health and the
// engine calls must come out the same.
#include <gtest/gtest.h>

#include <random>

#include "tests/world/WorldFixture.h"
#include "world/Attacks.h"
#include "world/DeathAnimations.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Wrapping.h"

namespace {

// The hurt zone is 0 to 619 on the screen, both ends included. At a view offset of -100 that means
// x from 100 to 719: 99 and 720 cost nothing. The death sample comes before SndRanenie, and that
// order shows in the compared calls.
void HurtTheLongWay(int32_t x, uint32_t deathSample) {
    int32_t screenX = WrapAdd(x, GameState.ViewOffset);
    if (screenX >= 0 && screenX <= 619) {
        GameState.Health = WrapSub(GameState.Health, 1);
        if (Settings.sound) {
            EngineBinding.PlaySample(deathSample);
        }
        if (Settings.sound) {
            EngineBinding.PlaySample(SampleSet.SndRanenie);
        }
    }
}

void GrowFiresTheLongWay() {
    if (RowCount(FireTable) == 0) {
        return;
    }
    // Growth has its own pass. Inside the restarting scan below, a row would gain 2 again after
    // every removal.
    for (int row = 0; row < RowCount(FireTable); ++row) {
        SetCellInt(FireTable, FireColumn::Growth, row,
                   WrapAdd(CellInt(FireTable, FireColumn::Growth, row), 2));
    }
    for (int row = 0; row < RowCount(FireTable); ++row) {
        // Only an exact 40 bursts. A fire at 38 grows to 40 and goes; one at 39 becomes 41, one at
        // 40 becomes 42, and both stay.
        if (CellIs(FireTable, FireColumn::Growth, row, "40")) {
            int32_t x = CellInt(FireTable, FireColumn::X, row);
            AppendRow(DeathTable, {x, CellInt(FireTable, FireColumn::Y, row), 3, 1, 4,
                                   CellInt(FireTable, FireColumn::Growth, row)});
            HurtTheLongWay(x, SampleSet.SndFireDie);
            DeleteRow(FireTable, row);
            // The loop's ++row turns this into 0, so the scan begins again at the first row.
            row = -1;
        }
    }
}

void StepSkullChargeTheLongWay() {
    for (int row = 0; row < RowCount(SkullTable); ++row) {
        // Only skulls in mode 10 move on here, but the removal below asks for no mode: a skull in
        // mode 0 that already stands at 40 goes too.
        if (CellIs(SkullTable, SkullColumn::Mode, row, "10")) {
            SetCellInt(SkullTable, SkullColumn::Anim, row,
                       WrapAdd(CellInt(SkullTable, SkullColumn::Anim, row), 2));
        }
    }
    for (int row = 0; row < RowCount(SkullTable); ++row) {
        if (CellInt(SkullTable, SkullColumn::Anim, row) >= 40) {
            // Copied before the row is deleted, because the hurt check afterwards still needs the
            // position.
            int32_t x = CellInt(SkullTable, SkullColumn::X, row);
            AppendRow(DeathTable, {x, CellInt(SkullTable, SkullColumn::Y, row), 2, 1, 6,
                                   CellInt(SkullTable, SkullColumn::Anim, row)});
            DeleteRow(SkullTable, row);
            HurtTheLongWay(x, SampleSet.SndLostDie);
            row = -1;
        }
    }
}

void StepDeathFramesTheLongWay() {
    for (int row = 0; row < RowCount(DeathTable); ++row) {
        SetCellInt(DeathTable, DeathColumn::Frame, row,
                   WrapAdd(CellInt(DeathTable, DeathColumn::Frame, row), 1));
    }
    for (int row = 0; row < RowCount(DeathTable); ++row) {
        // The cells are compared as text, not as numbers, and the results differ once a value has
        // two digits: "10" sorts before "4", and "6" sorts after "10".
        std::string frame = CellText(DeathTable, DeathColumn::Frame, row);
        std::string last = CellText(DeathTable, DeathColumn::LastFrame, row);
        std::string kind = CellText(DeathTable, DeathColumn::Kind, row);
        // Kinds 2 and 3 go only when the frame equals the last one. A row already past it, such as
        // 5 stepping to 6 with last frame 4, stays.
        if (frame == last && (kind == "2" || kind == "3")) {
            DeleteRow(DeathTable, row);
            row = -1;
        } else if (!(frame < last) && kind == "1") {
            // For kind 1, frame 4 with last frame 4 steps to 5 and is set to 6. Frame 9 with last
            // frame 4 steps to 10, which as text is still below "4", so it is left at 10.
            SetCellText(DeathTable, DeathColumn::Frame, row, "6");
        }
    }
}

void StepDeathFallTheLongWay() {
    for (int row = 0; row < RowCount(DeathTable); ++row) {
        if (CellIs(DeathTable, DeathColumn::Kind, row, "1")) {
            SetCellInt(DeathTable, DeathColumn::Y, row,
                       WrapAdd(CellInt(DeathTable, DeathColumn::Y, row), 6));
        }
    }
    for (int row = 0; row < RowCount(DeathTable); ++row) {
        // Only kind 1 falls, but every kind is removed below 490. A falling row at 484 reaches 490
        // and stays, while one at 485 reaches 491 and goes.
        if (CellInt(DeathTable, DeathColumn::Y, row) > 490) {
            DeleteRow(DeathTable, row);
            row = -1;
        }
    }
}

// Holds what the four steps may change, so one == compares tables, Health and engine calls, row
// order and call order included.
struct World {
    TableRows skulls, fires, deaths;
    int32_t health;
    std::vector<std::string> calls;
    bool operator==(const World&) const = default;
};

class ScanRestartTest : public WorldTest {
  protected:
    World Capture() {
        return {Rows(SkullTable), Rows(FireTable), Rows(DeathTable), GameState.Health,
                engine.calls};
    }
    // Fill appends, so the tables are emptied first. The calls are cleared rather than loaded, so
    // that a capture holds only those of the step that ran.
    void Load(const World& world) {
        ClearTable(SkullTable);
        ClearTable(FireTable);
        ClearTable(DeathTable);
        Fill(SkullTable, world.skulls);
        Fill(FireTable, world.fires);
        Fill(DeathTable, world.deaths);
        GameState.Health = world.health;
        engine.ClearCalls();
    }
};

TEST_F(ScanRestartTest, OneScanGivesWhatARestartedScanGives) {
    // Each sample gets its own number, so a wrong sample shows up in the recorded calls.
    NumberSamples();
    Settings.sound = true;
    GameState.ViewOffset = -100;
    // The fixed seed repeats the same tables on each run with the same standard library, so a
    // failing round can be found again by its number.
    std::mt19937 random(4711);
    auto pick = [&random](std::initializer_list<int32_t> values) {
        std::uniform_int_distribution<size_t> index(0, values.size() - 1);
        return *(values.begin() + index(random));
    };
    for (int round = 0; round < 300; ++round) {
        World start{{}, {}, {}, 5, {}};
        // 0 to 11 rows, so empty tables are covered too. Eleven hits take Health from 5 to -6, as
        // these steps have no floor at zero.
        int rows = static_cast<int>(random() % 12);
        for (int i = 0; i < rows; ++i) {
            // The values sit on both edges of the hurt zone for the offset of -100: 99 and 720
            // just outside, 100 and 719 just inside.
            int32_t x = pick({-200, 99, 100, 400, 719, 720, 2000});
            start.skulls.push_back(
                {x, 50, pick({0, 3, 10, 10, 1, 100}), pick({1, 2, 36, 38, 39, 40, 50})});
            start.fires.push_back({x, 60, pick({0, 36, 38, 39, 40})});
            start.deaths.push_back({x, pick({100, 484, 485, 491, 2000}), pick({1, 2, 3, 4}),
                                    pick({1, 4, 5, 6, 9, 10}), pick({4, 6, 7, 10}), 0});
        }
        struct Step {
            void (*fast)();
            void (*longWay)();
        };
        const Step steps[] = {{GrowFires, GrowFiresTheLongWay},
                              {StepSkullCharge, StepSkullChargeTheLongWay},
                              {StepDeathFrames, StepDeathFramesTheLongWay},
                              {StepDeathFall, StepDeathFallTheLongWay}};
        for (const Step& step : steps) {
            // Both versions start from the same rows, and each step starts afresh, so no step sees
            // what another one left behind.
            Load(start);
            step.fast();
            World fast = Capture();
            Load(start);
            step.longWay();
            World longWay = Capture();
            ASSERT_EQ(fast, longWay) << "round " << round;
        }
    }
}

}  // namespace
