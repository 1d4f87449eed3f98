// The game's global scalar state. There is one instance, alive from program
// start to program end; every handler reads and changes it directly.
#pragma once

#include <cstdint>

struct GameStateRecord {
    int32_t Health = 0;        // the player's health points; below 1 the game is over
    int32_t Ammo = 0;          // rounds left in the gun, 0 to 5
    int32_t Score = 0;         // points
    int32_t ViewOffset = 0;    // horizontal scroll: screen x = world X + ViewOffset
    int32_t GameOverStep = 0;  // 0 while playing; 1 to 12 during the game-over sequence
    int32_t ShotPhase = 0;     // phase of the gun's firing animation
    bool GunReady = false;     // a shot or a reload may be made
    int32_t CrosshairX = 0;    // left edge of the 16x16 crosshair: mouse x - 16
    int32_t CrosshairY = 0;    // top edge of the crosshair: mouse y - 16
};

extern GameStateRecord GameState;
