#include "world/DeathAnimations.h"

#include "world/DeathRows.h"
#include "world/EntityTable.h"
#include "world/Wrapping.h"

namespace {

// Below this Y a death row has fallen off the screen.
constexpr int32_t FallenBelow = 490;
constexpr int32_t FallStep = 6;

}  // namespace

void StepDeathFrames() {
    int count = RowCount(DeathTable);
    for (int row = 0; row < count; ++row) {
        int32_t frame = CellInt(DeathTable, DeathColumn::Frame, row);
        SetCellInt(DeathTable, DeathColumn::Frame, row, WrapAdd(frame, 1));
    }

    // End scan. A skull or fire row ends on its last frame. A caco row that
    // has reached its last frame goes back to FallingCacoFrame (6), so the
    // last frame is never shown and frame 6 stays up while the caco falls.
    //
    // Looking at a row again after a removal changes nothing (a caco row is
    // set to the same frame again, the other rows stay short of their last
    // frame), so one scan gives what a scan restarted at every removal gives.
    RemoveRowsWhere(DeathTable, [](int row) {
        bool onLastFrame =
            CellTextEquals(DeathTable, DeathColumn::Frame, DeathColumn::LastFrame, row);
        const int32_t kind = CellInt(DeathTable, DeathColumn::Kind, row);
        bool skullOrFire = kind == DeathKind::Skull || kind == DeathKind::Fire;
        if (onLastFrame && skullOrFire) {
            return true;
        }
        if (!CellTextBefore(DeathTable, DeathColumn::Frame, DeathColumn::LastFrame, row) &&
            kind == DeathKind::Caco) {
            SetCellInt(DeathTable, DeathColumn::Frame, row, FallingCacoFrame);
        }
        return false;
    });
}

void StepDeathFall() {
    int count = RowCount(DeathTable);
    for (int row = 0; row < count; ++row) {
        if (CellInt(DeathTable, DeathColumn::Kind, row) == DeathKind::Caco) {
            int32_t y = CellInt(DeathTable, DeathColumn::Y, row);
            SetCellInt(DeathTable, DeathColumn::Y, row, WrapAdd(y, FallStep));
        }
    }

    // Removal scan, whatever the Kind, in one pass over the rows.
    RemoveRowsWhere(DeathTable,
                    [](int row) { return CellInt(DeathTable, DeathColumn::Y, row) > FallenBelow; });
}
