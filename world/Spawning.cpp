#include "world/Spawning.h"

#include "world/EntityTable.h"
#include "world/Random.h"
#include "world/Settings.h"
#include "world/Wrapping.h"

namespace {

// One sideways step by Mode: 0 to 2 drift right, 3 to 5 drift left, any
// other value (attacking, negative, unknown) stands.
int32_t StepSideways(int32_t x, int32_t mode) {
    if (mode >= 0 && mode <= 2) {
        return WrapAdd(x, Settings.speed);
    }
    if (mode >= 3 && mode <= 5) {
        return WrapSub(x, Settings.speed);
    }
    return x;
}

}  // namespace

void SpawnCaco() {
    int32_t a = RandomBelow(200);
    int32_t b = RandomBelow(1000);
    int32_t mode = RandomBelow(5);
    // The one draw of Mode also fills AttackFrame, which no one reads before
    // an attack starts.
    AppendRow(CacoTable, {WrapAdd(b, 24), WrapAdd(a, 300), mode, mode});
}

void SpawnSkull() {
    int32_t y = RandomBelow(340);
    int32_t mode = RandomBelow(5);
    int32_t r = RandomBelow(30);
    // Modes 0 to 2 fly right, so they start left of the world; 3 and 4 start
    // right of it and fly left.
    int32_t x = mode <= 2 ? WrapSub(r, 60) : WrapAdd(r, 1024);
    AppendRow(SkullTable, {x, WrapAdd(y, 20), mode, 1});
}

void MoveEnemies() {
    int cacoCount = RowCount(CacoTable);
    for (int row = 0; row < cacoCount; ++row) {
        int32_t x = CellInt(CacoTable, CacoColumn::X, row);
        int32_t y = CellInt(CacoTable, CacoColumn::Y, row);
        int32_t mode = CellInt(CacoTable, CacoColumn::Mode, row);
        if (mode != AttackingMode) {
            y = WrapSub(y, Settings.speed);
        }
        x = StepSideways(x, mode);
        SetCellInt(CacoTable, CacoColumn::X, row, x);
        SetCellInt(CacoTable, CacoColumn::Y, row, y);
    }

    // Skulls keep their height; only X moves.
    int skullCount = RowCount(SkullTable);
    for (int row = 0; row < skullCount; ++row) {
        int32_t x = CellInt(SkullTable, SkullColumn::X, row);
        int32_t mode = CellInt(SkullTable, SkullColumn::Mode, row);
        SetCellInt(SkullTable, SkullColumn::X, row, StepSideways(x, mode));
    }
}

void ToggleSkullAnim() {
    int count = RowCount(SkullTable);
    for (int row = 0; row < count; ++row) {
        // A charging skull that has not grown yet flips too, so its growth
        // may go on from 1; grown values are left as they are.
        int32_t anim = CellInt(SkullTable, SkullColumn::Anim, row);
        if (anim == 1) {
            anim = 2;
        } else if (anim == 2) {
            anim = 1;
        }
        SetCellInt(SkullTable, SkullColumn::Anim, row, anim);
    }
}
