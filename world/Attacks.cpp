#include "world/Attacks.h"

#include "world/DeathRows.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Random.h"
#include "world/Sound.h"
#include "world/View.h"
#include "world/Wrapping.h"

namespace {

// Where on the screen an enemy may start an attack.
constexpr int32_t AttackLeft = 5;
constexpr int32_t AttackRight = 599;
constexpr int32_t CacoAttackTop = 1;
constexpr int32_t CacoAttackBottom = 179;
// A burst or explosion hurts the player when its screen x lies between the
// view's left edge and 20 pixels short of its right edge, at any height.
constexpr int32_t HurtLeft = 0;
constexpr int32_t HurtRight = 619;

// An attacking caco starts on this frame and spits its fire on the attack
// step that brings its frame to 4.
constexpr int32_t FirstAttackFrame = 1;
constexpr int32_t SpitFrame = 4;
// A charging skull starts at this growth; the charge ends once it has grown
// this far (odd growth ends at 41).
constexpr int32_t ChargeStartGrowth = 2;
constexpr int32_t ChargeEndGrowth = 40;
// A fire bursts when its growth is exactly this.
constexpr int32_t FireBurstGrowth = 40;

bool InAttackColumns(int32_t x) {
    int32_t screenX = ScreenX(x);
    return screenX >= AttackLeft && screenX <= AttackRight;
}

bool InHurtZone(int32_t x) {
    int32_t screenX = ScreenX(x);
    return screenX >= HurtLeft && screenX <= HurtRight;
}

// A burst or explosion at world X: inside the player's view it costs one
// health point and plays the death sound of what burst, then the hurt sound.
void HurtIfInView(int32_t x, uint32_t deathSample) {
    if (!InHurtZone(x)) {
        return;
    }
    GameState.Health = WrapSub(GameState.Health, 1);
    PlaySampleIfSoundOn(deathSample);
    PlaySampleIfSoundOn(SampleSet.SndRanenie);
}

// The row appended last is never picked: the draw is over all rows but it.
// Fewer than three rows give no pick at all (-1).
int PickAttacker(const EntityTable& table) {
    int count = RowCount(table);
    if (count <= 2) {
        return -1;
    }
    return RandomBelow(count - 1);
}

}  // namespace

void StartCacoAttack() {
    int row = PickAttacker(CacoTable);
    if (row < 0) {
        return;
    }
    int32_t x = CellInt(CacoTable, CacoColumn::X, row);
    int32_t y = CellInt(CacoTable, CacoColumn::Y, row);
    if (!InAttackColumns(x) || y < CacoAttackTop || y > CacoAttackBottom) {
        return;
    }
    if (CellInt(CacoTable, CacoColumn::Mode, row) == AttackingMode) {
        return;
    }
    SetCellInt(CacoTable, CacoColumn::Mode, row, AttackingMode);
    SetCellInt(CacoTable, CacoColumn::AttackFrame, row, FirstAttackFrame);
}

void StepCacoAttack() {
    int count = RowCount(CacoTable);
    for (int row = 0; row < count; ++row) {
        if (CellInt(CacoTable, CacoColumn::Mode, row) != AttackingMode) {
            continue;
        }
        int32_t frame = WrapAdd(CellInt(CacoTable, CacoColumn::AttackFrame, row), 1);
        SetCellInt(CacoTable, CacoColumn::AttackFrame, row, frame);
        if (frame == SpitFrame) {
            SpawnFire(CellInt(CacoTable, CacoColumn::X, row),
                      CellInt(CacoTable, CacoColumn::Y, row));
            SetCellInt(CacoTable, CacoColumn::Mode, row, RandomBelow(5));
        }
    }
}

void SpawnFire(int32_t x, int32_t y) {
    PlaySampleIfSoundOn(SampleSet.SndCacoAtac);
    AppendRow(FireTable, {WrapAdd(x, 32), WrapAdd(y, 32), 0});
}

void StartSkullAttack() {
    int row = PickAttacker(SkullTable);
    if (row < 0) {
        return;
    }
    // A skull may charge at any height; only its place across the view counts.
    if (!InAttackColumns(CellInt(SkullTable, SkullColumn::X, row))) {
        return;
    }
    if (CellInt(SkullTable, SkullColumn::Mode, row) == AttackingMode) {
        return;
    }
    PlaySampleIfSoundOn(SampleSet.SndSkullAtack);
    SetCellInt(SkullTable, SkullColumn::Mode, row, AttackingMode);
    SetCellInt(SkullTable, SkullColumn::Anim, row, ChargeStartGrowth);
}

void GrowFires() {
    int count = RowCount(FireTable);
    if (count == 0) {
        return;
    }
    for (int row = 0; row < count; ++row) {
        int32_t growth = CellInt(FireTable, FireColumn::Growth, row);
        SetCellInt(FireTable, FireColumn::Growth, row, WrapAdd(growth, 2));
    }

    // Burst scan: every fire whose Growth is FireBurstGrowth bursts, in row
    // order. Looking at a fire again does not change it, so one scan serves.
    RemoveRowsWhere(FireTable, [](int row) {
        if (CellInt(FireTable, FireColumn::Growth, row) != FireBurstGrowth) {
            return false;
        }
        int32_t x = CellInt(FireTable, FireColumn::X, row);
        AppendDeath(x, CellInt(FireTable, FireColumn::Y, row), DeathKind::Fire,
                    CellInt(FireTable, FireColumn::Growth, row));
        HurtIfInView(x, SampleSet.SndFireDie);
        return true;
    });
}

void StepSkullCharge() {
    int count = RowCount(SkullTable);
    for (int row = 0; row < count; ++row) {
        if (CellInt(SkullTable, SkullColumn::Mode, row) == AttackingMode) {
            int32_t growth = CellInt(SkullTable, SkullColumn::Anim, row);
            SetCellInt(SkullTable, SkullColumn::Anim, row, WrapAdd(growth, 2));
        }
    }

    // Explosion scan: every skull grown to 40 or more explodes, whatever its
    // Mode, in row order; one scan serves, as in the burst scan. The skull's
    // cells are all read before the hurt, so it makes no difference that the
    // row leaves the table only once the scan is over.
    RemoveRowsWhere(SkullTable, [](int row) {
        int32_t growth = CellInt(SkullTable, SkullColumn::Anim, row);
        if (growth < ChargeEndGrowth) {
            return false;
        }
        int32_t x = CellInt(SkullTable, SkullColumn::X, row);
        AppendDeath(x, CellInt(SkullTable, SkullColumn::Y, row), DeathKind::Skull, growth);
        HurtIfInView(x, SampleSet.SndLostDie);
        return true;
    });
}
