#include "play/Shooting.h"

#include "world/DeathRows.h"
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

// A field of one of the game's records (the sample set, the settings).
template <class Record, class Value>
using FieldOf = Value Record::*;

// What a shot can hit, in the order it tries them: skulls before cacos
// before fires, whatever is drawn on top. Each kind gives its table, the
// rectangle a row is hit in, the death row it leaves (the column kept as its
// Extra, or none), the sample of its death and its points.
struct TargetKind {
    EntityTable* table;
    HitRect (*rectOf)(int row);
    int32_t deathKind;
    int extraColumn;
    FieldOf<SampleSetRecord, uint32_t> deathSample;
    FieldOf<SettingsRecord, int32_t> score;
};

constexpr int NoExtra = -1;

const TargetKind TargetKinds[] = {
    {&SkullTable, SkullRect, DeathKind::Skull, SkullColumn::Mode, &SampleSetRecord::SndLostDie,
     &SettingsRecord::LostScore},
    {&CacoTable, CacoRect, DeathKind::Caco, NoExtra, &SampleSetRecord::SndCacoDie,
     &SettingsRecord::CacoScore},
    {&FireTable, FireRect, DeathKind::Fire, FireColumn::Growth, &SampleSetRecord::SndFireDie,
     &SettingsRecord::FireScore},
};

// Every table keeps X and Y as its first two columns.
static_assert(SkullColumn::X == 0 && CacoColumn::X == 0 && FireColumn::X == 0);
static_assert(SkullColumn::Y == 1 && CacoColumn::Y == 1 && FireColumn::Y == 1);
constexpr int XColumn = 0;
constexpr int YColumn = 1;

// The lowest row of the kind's table under the shot square, or -1.
int FirstRowHit(const TargetKind& kind) {
    const HitRect shot = ShotRect();
    const int rows = RowCount(*kind.table);
    for (int row = 0; row < rows; ++row) {
        if (RectOverlaps(shot, kind.rectOf(row))) {
            return row;
        }
    }
    return -1;
}

// The first row of the kind under the shot dies: its death row is added, the
// row leaves its table, its death sample plays and its points are scored.
bool Hit(const TargetKind& kind) {
    const int row = FirstRowHit(kind);
    if (row < 0) {
        return false;
    }
    EntityTable& table = *kind.table;
    const int32_t extra = kind.extraColumn == NoExtra ? 0 : CellInt(table, kind.extraColumn, row);
    AppendDeath(CellInt(table, XColumn, row), CellInt(table, YColumn, row), kind.deathKind, extra);
    DeleteRow(table, row);
    PlaySampleIfSoundOn(SampleSet.*kind.deathSample);
    GameState.Score = WrapAdd(GameState.Score, Settings.*kind.score);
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
    // One hit at most: the first kind with a row under the shot.
    for (const TargetKind& kind : TargetKinds) {
        if (Hit(kind)) {
            return;
        }
    }
}
