// Drawing one frame from the game state.
#pragma once

void DrawHook();  // the draw procedure (registered in slot 0)
void DrawCacos();
void DrawSkulls();
void DrawAmmo();
void DrawFires();
void DrawDeathAnimations();
void DrawScore();
