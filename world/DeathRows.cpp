/*
 * Fills death rows in DeathTable's column order, storing the last frame beside the current one so
 * the end scan can compare two cells.
 */
#include "world/DeathRows.h"

#include "world/EntityTable.h"

int32_t LastDeathFrame(int32_t kind) {
    switch (kind) {
        case DeathKind::Caco:
            return DeathLastFrame::Caco;
        case DeathKind::Skull:
            return DeathLastFrame::Skull;
        case DeathKind::Fire:
        // An unknown kind also ends at frame 4.
        default:
            return DeathLastFrame::Fire;
    }
}

void AppendDeath(int32_t x, int32_t y, int32_t kind, int32_t extra) {
    AppendRow(DeathTable, {x, y, kind, FirstDeathFrame, LastDeathFrame(kind), extra});
}
