/*
 * Passes pictures, sprite frames and HUD text on to EngineBinding, filling in the arguments that
 * callers never vary. The functions keep no state of their own, and DrawHook makes its drawing
 * calls between Begin2D and End2D, in back-to-front order.
 */
#include "play/DrawCalls.h"

#include "world/Handles.h"

namespace {
constexpr uint32_t HudColour = 0xFF0000;  // blue, in the engine's 0x00BBGGRR order
constexpr int32_t HudAlpha = 255;
}  // namespace

void DrawPicture(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    EngineBinding.DrawTexture2D_Simple(texture, x, y, width, height, 0, 0);
}

void DrawFrame(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t framesAcross, int32_t frame, bool mirrored) {
    EngineBinding.DrawSprite2D_Simple(texture, x, y, width, height, framesAcross, 1, frame,
                                      mirrored ? 1 : 0, 0);
}

void DrawHudText(int32_t x, int32_t y, const char* text, double scale) {
    EngineBinding.DrawText2D(HudFont, x, y, text, HudColour, HudAlpha, scale);
}
