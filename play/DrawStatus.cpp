// The status display: the player's head and health, the rounds left, the score.
#include <string>

#include "play/DrawCalls.h"
#include "play/Drawing.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Wrapping.h"

namespace {
constexpr int32_t HealthShown = 20;  // one health point shows as 20
constexpr int32_t BulletPitch = 26;  // a 24-pixel bullet and a 2-pixel gap
constexpr int32_t ScreenWidth = 640;
// "Очки:" in code page 1251.
constexpr const char* ScoreLabel = "\xCE\xF7\xEA\xE8:";
}  // namespace

void DrawHead() {
    const int32_t health = GameState.Health;
    DrawFrame(TextureSet.TexHead, 1, 416, 48, 64, 5, health >= 1 ? health : 1);
}

void DrawHealth() {
    const std::string text = CanonicalText(WrapMul(GameState.Health, HealthShown));
    DrawHudText(72, 426, text.c_str(), 3.0);
}

// Right-aligned in the bottom-right corner, the leftmost bullet first.
void DrawAmmo() {
    for (int32_t n = GameState.Ammo; n >= 1; --n) {
        DrawFrame(TextureSet.TexBullet, WrapSub(ScreenWidth, WrapMul(n, BulletPitch)), 399, 24, 80,
                  1, 1);
    }
}

void DrawScore() {
    const std::string text = ScoreLabel + CanonicalText(GameState.Score);
    DrawHudText(4, 5, text.c_str(), 1.5);
}
