// The drawing calls as every picture of the game uses them: one frame down,
// the tenth argument and the texture's last two arguments always 0, and
// every text in the HUD font, blue, at 255.
#pragma once

#include <cstdint>

void DrawPicture(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height);

void DrawFrame(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t framesAcross, int32_t frame, bool mirrored = false);

void DrawHudText(int32_t x, int32_t y, const char* text, double scale);
