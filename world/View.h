// The view across the world: an entity's screen x is its world X plus
// ViewOffset; Y is not scrolled.
#pragma once

#include <cstdint>

#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Wrapping.h"

inline int32_t ScreenX(int32_t worldX) {
    return WrapAdd(worldX, GameState.ViewOffset);
}

// The screen x of a row of any of the four tables: X is the first column of
// each.
inline int32_t ScreenX(const EntityTable& table, int row) {
    static_assert(CacoColumn::X == 0 && SkullColumn::X == 0 && FireColumn::X == 0 &&
                  DeathColumn::X == 0);
    return ScreenX(CellInt(table, 0, row));
}
