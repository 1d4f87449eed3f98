// The enemies, their fires and the death animations, at their screen
// positions: world X plus the view offset, Y unchanged.
#include "play/DrawCalls.h"
#include "play/Drawing.h"
#include "world/DeathRows.h"
#include "world/EntityTable.h"
#include "world/Handles.h"
#include "world/View.h"
#include "world/Wrapping.h"

namespace {

// Modes 3 to 5 move leftwards and are drawn mirrored; 0 to 2 move rightwards.
bool MovesLeft(int32_t mode) {
    // Both callers test for AttackingMode first, so an attacking enemy is never mirrored through
    // this.
    return mode >= 3 && mode <= 5;
}

}  // namespace

// DrawHook calls this between the two sky layers. Rows are drawn in table order, so where two
// cacos overlap, the later row covers the earlier one.
void DrawCacos() {
    for (int row = 0; row < RowCount(CacoTable); ++row) {
        const int32_t x = ScreenX(CacoTable, row);
        const int32_t y = CellInt(CacoTable, CacoColumn::Y, row);
        const int32_t mode = CellInt(CacoTable, CacoColumn::Mode, row);
        if (mode == AttackingMode) {
            // The attack picture is a strip of three frames, 72 high instead of 64, and
            // AttackFrame picks one. The other picture has a single frame, so its frame number is
            // fixed at 1.
            DrawFrame(TextureSet.TexCacoAtack, x, y, 64, 72, 3,
                      CellInt(CacoTable, CacoColumn::AttackFrame, row));
        } else {
            DrawFrame(TextureSet.TexC, x, y, 64, 64, 1, 1, MovesLeft(mode));
        }
    }
}

void DrawSkulls() {
    for (int row = 0; row < RowCount(SkullTable); ++row) {
        const int32_t x = ScreenX(SkullTable, row);
        const int32_t y = CellInt(SkullTable, SkullColumn::Y, row);
        const int32_t mode = CellInt(SkullTable, SkullColumn::Mode, row);
        const int32_t anim = CellInt(SkullTable, SkullColumn::Anim, row);
        if (mode == AttackingMode) {
            // A charging skull swells with its Anim.
            const int32_t size = WrapAdd(anim, 44);
            // Anim is a size here and a frame number in the other branch: while charging, an Anim
            // of 10 gives a picture of 54 by 54.
            DrawFrame(TextureSet.TexSkullAtack, x, y, size, size, 1, 1);
        } else {
            DrawFrame(TextureSet.TexSkull, x, y, 32, 54, 2, anim, MovesLeft(mode));
        }
    }
}

void DrawFires() {
    for (int row = 0; row < RowCount(FireTable); ++row) {
        // A fire stays square as it grows: Growth 0 gives 16 by 16, Growth 8 gives 24 by 24.
        const int32_t size = WrapAdd(CellInt(FireTable, FireColumn::Growth, row), 16);
        DrawFrame(TextureSet.TexFire, ScreenX(FireTable, row),
                  CellInt(FireTable, FireColumn::Y, row), size, size, 1, 1);
    }
}

// Kind picks the picture and Frame the frame in its strip. DrawHook leaves this call out while
// GameOverStep is not 0.
void DrawDeathAnimations() {
    for (int row = 0; row < RowCount(DeathTable); ++row) {
        const int32_t x = ScreenX(DeathTable, row);
        const int32_t y = CellInt(DeathTable, DeathColumn::Y, row);
        const int32_t frame = CellInt(DeathTable, DeathColumn::Frame, row);
        const int32_t extra = CellInt(DeathTable, DeathColumn::Extra, row);
        switch (CellInt(DeathTable, DeathColumn::Kind, row)) {
            case DeathKind::Caco:
                // A dying caco keeps its size, so Extra plays no part here.
                DrawFrame(TextureSet.TexCacoDie, x, y, 73, 78, 6, frame);
                break;
            case DeathKind::Skull:  // the width grows from 114, the height from 102
                // Extra is added to both sides, so they grow by equal amounts: an Extra of 10
                // gives 124 by 112.
                DrawFrame(TextureSet.TexLostDie, x, y, WrapAdd(extra, 114), WrapAdd(extra, 102), 6,
                          frame);
                break;
            case DeathKind::Fire:  // the width grows from 53, the height from 50
                DrawFrame(TextureSet.TexFireDie, x, y, WrapAdd(extra, 53), WrapAdd(extra, 50), 3,
                          frame);
                break;
            // A row of any other kind draws nothing.
            default:
                break;
        }
    }
}
