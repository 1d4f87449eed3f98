#include "play/Shooting.h"

#include "world/DeathKinds.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Sound.h"
#include "world/View.h"
#include "world/Wrapping.h"

namespace {

constexpr int32_t ShotInset = 14;  // from the crosshair's corner to the shot square
constexpr int32_t ShotSize = 6;
constexpr int32_t ChargingSkullBase = 44;  // a charging skull is Anim + 44 square
constexpr int32_t SkullWidth = 32;
constexpr int32_t SkullHeight = 54;
constexpr int32_t CacoHitSize = 64;  // an attacking caco is drawn 72 high, hit 64 high
constexpr int32_t FireBase = 16;     // a fire is Growth + 16 square

HitRect ShotRect() {
    return {WrapAdd(GameState.CrosshairX, ShotInset), WrapAdd(GameState.CrosshairY, ShotInset),
            ShotSize, ShotSize};
}

HitRect SkullRect(int row) {
    int32_t x = ScreenX(SkullTable, row);
    int32_t y = CellInt(SkullTable, SkullColumn::Y, row);
    if (CellInt(SkullTable, SkullColumn::Mode, row) == AttackingMode) {
        int32_t size = WrapAdd(CellInt(SkullTable, SkullColumn::Anim, row), ChargingSkullBase);
        return {x, y, size, size};
    }
    return {x, y, SkullWidth, SkullHeight};
}

HitRect CacoRect(int row) {
    return {ScreenX(CacoTable, row), CellInt(CacoTable, CacoColumn::Y, row), CacoHitSize,
            CacoHitSize};
}

HitRect FireRect(int row) {
    int32_t size = WrapAdd(CellInt(FireTable, FireColumn::Growth, row), FireBase);
    return {ScreenX(FireTable, row), CellInt(FireTable, FireColumn::Y, row), size, size};
}

// The lowest row of the table under the shot square, or -1.
template <typename RectOfRow>
int FirstRowHit(const EntityTable& table, RectOfRow rectOf) {
    const int rows = RowCount(table);
    for (int row = 0; row < rows; ++row) {
        if (RectOverlaps(ShotRect(), rectOf(row))) {
            return row;
        }
    }
    return -1;
}

bool HitSkull() {
    const int row = FirstRowHit(SkullTable, SkullRect);
    if (row < 0) {
        return false;
    }
    AppendRow(DeathTable, {CellInt(SkullTable, SkullColumn::X, row),
                           CellInt(SkullTable, SkullColumn::Y, row), DeathKind::Skull, 1,
                           DeathLastFrame::Skull, CellInt(SkullTable, SkullColumn::Mode, row)});
    DeleteRow(SkullTable, row);
    PlaySampleIfSoundOn(SampleSet.SndLostDie);
    GameState.Score = WrapAdd(GameState.Score, Settings.LostScore);
    return true;
}

bool HitCaco() {
    const int row = FirstRowHit(CacoTable, CacoRect);
    if (row < 0) {
        return false;
    }
    AppendRow(DeathTable,
              {CellInt(CacoTable, CacoColumn::X, row), CellInt(CacoTable, CacoColumn::Y, row),
               DeathKind::Caco, 1, DeathLastFrame::Caco, 0});
    DeleteRow(CacoTable, row);
    PlaySampleIfSoundOn(SampleSet.SndCacoDie);
    GameState.Score = WrapAdd(GameState.Score, Settings.CacoScore);
    return true;
}

bool HitFire() {
    const int row = FirstRowHit(FireTable, FireRect);
    if (row < 0) {
        return false;
    }
    AppendRow(DeathTable, {CellInt(FireTable, FireColumn::X, row),
                           CellInt(FireTable, FireColumn::Y, row), DeathKind::Fire, 1,
                           DeathLastFrame::Fire, CellInt(FireTable, FireColumn::Growth, row)});
    DeleteRow(FireTable, row);
    PlaySampleIfSoundOn(SampleSet.SndFireDie);
    GameState.Score = WrapAdd(GameState.Score, Settings.FireScore);
    return true;
}

}  // namespace

// Edges are sums of 32-bit values and wrap like every other game integer.
bool RectOverlaps(HitRect a, HitRect b) {
    return a.X < WrapAdd(b.X, b.Width) && b.X < WrapAdd(a.X, a.Width) &&
           a.Y < WrapAdd(b.Y, b.Height) && b.Y < WrapAdd(a.Y, a.Height);
}

void FireShot() {
    // The round is spent whether or not anything is hit.
    GameState.Ammo = WrapSub(GameState.Ammo, 1);
    // Skulls before cacos before fires, whatever is drawn on top; one hit at most.
    if (HitSkull()) {
        return;
    }
    if (HitCaco()) {
        return;
    }
    HitFire();
}
