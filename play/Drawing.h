// Drawing one frame from the game state.
#pragma once

void DrawHook();  // the draw procedure (registered in slot 0)
void DrawCacos();
void DrawSkulls();
void DrawHead();    // the player's head, its frame by Health
void DrawHealth();  // Health as points, 20 per health point
void DrawAmmo();
void DrawFires();
void DrawDeathAnimations();
void DrawScore();
