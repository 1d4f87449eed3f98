// Hours of play in a few seconds: every behaviour timer fires at its own
// interval, a scripted player scrolls and shoots, and the world is checked
// for its invariants as it goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/world/WorldFixture.h"
#include "world/Attacks.h"
#include "world/DeathAnimations.h"
#include "world/DeathRows.h"
#include "world/EntityTable.h"
#include "world/GameStart.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Random.h"
#include "world/Settings.h"
#include "world/Spawning.h"
#include "world/Wrapping.h"

namespace {

// The main loop makes one pass per simulated millisecond, 10,800,000 in all, with 9000 shots and
// 2160 table checks.
constexpr int64_t kSimulatedMs = 3LL * 60 * 60 * 1000;  // three hours
constexpr int32_t kShotEveryMs = 1200;
constexpr int32_t kCheckEveryMs = 5000;

// The player's shot, as the shooting code makes it: the target leaves its
// table and a death row takes its place.
void ShootSomething(uint32_t pick) {
    int cacos = RowCount(CacoTable);
    int skulls = RowCount(SkullTable);
    int fires = RowCount(FireTable);
    int total = cacos + skulls + fires;
    // Also keeps the remainder below from dividing by zero.
    if (total == 0) {
        return;
    }
    // One number picks from all three tables laid end to end: skulls, then cacos, then fires. With
    // 2 skulls, 3 cacos and 1 fire, 4 becomes caco row 2 and 5 becomes fire row 0.
    int index = static_cast<int>(pick % static_cast<uint32_t>(total));
    if (index < skulls) {
        // The cells are read before the delete, since afterwards the same index would name another
        // row or none.
        AppendDeath(CellInt(SkullTable, SkullColumn::X, index),
                    CellInt(SkullTable, SkullColumn::Y, index), DeathKind::Skull,
                    CellInt(SkullTable, SkullColumn::Mode, index));
        DeleteRow(SkullTable, index);
    } else if ((index -= skulls) < cacos) {
        AppendDeath(CellInt(CacoTable, CacoColumn::X, index),
                    CellInt(CacoTable, CacoColumn::Y, index), DeathKind::Caco, 0);
        DeleteRow(CacoTable, index);
    } else {
        index -= cacos;
        AppendDeath(CellInt(FireTable, FireColumn::X, index),
                    CellInt(FireTable, FireColumn::Y, index), DeathKind::Fire,
                    CellInt(FireTable, FireColumn::Growth, index));
        DeleteRow(FireTable, index);
    }
}

// A failed ASSERT only leaves this function, so the caller has to ask HasFatalFailure before it
// goes on.
void ExpectSound(const EntityTable& table, const char* name) {
    for (const auto& column : table.Columns()) {
        ASSERT_EQ(static_cast<int>(column.size()), RowCount(table)) << name << ": ragged columns";
    }
}

// The hurt steps may cost health only for the death rows they add inside
// the hurt zone, one point each.
void RunHurtStep(EngineProcedure step, int32_t kind) {
    // New death rows are appended at the end and these steps take none away, so every row from
    // this index on was added by the step.
    int before = RowCount(DeathTable);
    int32_t health = GameState.Health;
    step();
    int32_t hits = 0;
    for (int row = before; row < RowCount(DeathTable); ++row) {
        ASSERT_EQ(CellInt(DeathTable, DeathColumn::Kind, row), kind);
        int32_t screenX = WrapAdd(CellInt(DeathTable, DeathColumn::X, row), GameState.ViewOffset);
        hits += (screenX >= 0 && screenX <= 619) ? 1 : 0;
    }
    ASSERT_EQ(GameState.Health, health - hits);
}

// A timer handler takes no arguments, so each checked step needs a plain function of its own to
// stand in the timer list.
void StepSkullChargeChecked() {
    RunHurtStep(StepSkullCharge, DeathKind::Skull);
}
void GrowFiresChecked() {
    RunHurtStep(GrowFires, DeathKind::Fire);
}

class SoakTest : public WorldTest {};

TEST_F(SoakTest, HoursOfPlayKeepTheWorldSound) {
    // ShootSpeed and ShotCycleHandler are not set here: start-up leaves the shot timer stopped,
    // and stopped timers are not taken over into the list below.
    Settings.sound = true;
    Settings.speed = 3;
    Settings.CacoTimerSpeed = 40;
    Settings.CacoTime = 700;
    Settings.LostTime = 900;
    Settings.SkullAnimtaionSpeed = 150;
    Settings.SkullAtackSpeed = 60;
    Settings.SkullNewAtackSpeed = 2500;
    Settings.CacoAtackSpeed = 120;
    Settings.CacoNewAtackSpeed = 2000;
    Settings.FireMoveSpeed = 50;
    Settings.DethTime = 80;
    Settings.DethTimeMove = 30;
    InitHook();

    // The fixture's override would answer every draw with 0 while no script is set, so it is
    // removed and the seeded generator takes over.
    SetRandomOverrideForTests({});
    SeedRandom(20261218);

    struct Running {
        EngineProcedure handler;
        int32_t interval;
        int64_t next;
    };
    std::vector<Running> timers;
    for (const RecordingEngine::Timer& timer : engine.timers) {
        EngineProcedure handler = timer.procedure;
        if (handler == StepSkullCharge) {
            handler = StepSkullChargeChecked;
        } else if (handler == GrowFires) {
            handler = GrowFiresChecked;
        }
        if (timer.enabled) {
            timers.push_back({handler, timer.interval, timer.interval});
        }
    }
    // Twelve timers less the stopped shot timer.
    ASSERT_EQ(timers.size(), 11u);

    int restarts = 0;
    int maxCacos = 0;
    uint32_t shotPick = 12345;
    for (int64_t now = 1; now <= kSimulatedMs; ++now) {
        for (Running& timer : timers) {
            if (now == timer.next) {
                timer.handler();
                // Counting on from the planned time keeps each timer on exact multiples of its
                // interval. Timers due in the same millisecond run in creation order.
                timer.next += timer.interval;
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
        if (now % kShotEveryMs == 0) {
            // Unsigned arithmetic wraps without harm. The low bits of such a generator repeat
            // quickly, so the shift below drops eight of them.
            shotPick = shotPick * 1103515245u + 12345u;
            ShootSomething(shotPick >> 8);
            // The view wanders across the panorama and back.
            GameState.ViewOffset = 1 - static_cast<int32_t>((now / 1000) % 385);
        }
        if (GameState.Health < 1) {
            // Several hits in one step can take Health below zero, so it is set to 0 before the
            // restart. The list of running timers is not touched, and the intervals run on from
            // one game to the next.
            GameState.Health = 0;
            RestartGame();
            ++restarts;
        }
        maxCacos = std::max(maxCacos, RowCount(CacoTable));
        if (now % kCheckEveryMs == 0) {
            // Every sample played is recorded, so the list would keep growing for three simulated
            // hours if it were not emptied.
            engine.ClearCalls();
            ExpectSound(CacoTable, "cacos");
            ExpectSound(SkullTable, "skulls");
            ExpectSound(FireTable, "fires");
            ExpectSound(DeathTable, "deaths");
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    std::printf("%d games, up to %d cacos at once\n", restarts + 1, maxCacos);
    EXPECT_GT(restarts, 0) << "the enemies won some games";
    EXPECT_GT(maxCacos, 20) << "the tables grew as the game went on";
}

}  // namespace
