#include "play/DrawCalls.h"
#include "play/Drawing.h"
#include "play/GameOver.h"
#include "world/GameState.h"
#include "world/Handles.h"

namespace {

constexpr int32_t SkyWidth = 1024;
constexpr int32_t SkyHeight = 480;
constexpr int32_t SkyTop = 1;  // one pixel below the top edge, not 0

constexpr int32_t LastGameOverFrame = 7;
// "Начать сначала? [Y/N]" in code page 1251.
constexpr const char* RestartPrompt =
    "\xCD\xE0\xF7\xE0\xF2\xFC \xF1\xED\xE0\xF7\xE0\xEB\xE0? [Y/N]";

void DrawSky(uint32_t layer) {
    DrawPicture(layer, GameState.ViewOffset, SkyTop, SkyWidth, SkyHeight);
}

void DrawGameOver() {
    const int32_t step = GameState.GameOverStep;
    DrawFrame(TextureSet.TexGameOver, 220, 180, 200, 120, LastGameOverFrame,
              step <= LastGameOverFrame ? step : LastGameOverFrame);
    if (RestartPromptShown()) {
        DrawHudText(140, 400, RestartPrompt, 2.0);
    }
}

// The firing gun shows its frames 1, 2, 3, 2, 1 over the phases 1 to 5.
int32_t GunFrame(int32_t phase) {
    switch (phase) {
        case 4:
            return 2;
        case 5:
            return 1;
        default:
            return phase;
    }
}

void DrawGunAndCrosshair() {
    if (GameState.GunReady) {
        DrawFrame(TextureSet.TexSh1, GameState.CrosshairX, 420, 78, 60, 1, 1);
    } else {
        DrawFrame(TextureSet.TexShoot, GameState.CrosshairX, 330, 119, 150, 3,
                  GunFrame(GameState.ShotPhase));
    }
    DrawFrame(TextureSet.TexKrest, GameState.CrosshairX, GameState.CrosshairY, 16, 16, 1, 1);
}

}  // namespace

// Painted back to front: each call covers what the earlier ones drew.
void DrawHook() {
    EngineBinding.Begin2D();
    DrawSky(TextureSet.TexSky3);
    DrawCacos();
    DrawSky(TextureSet.TexSky4);  // the near layer covers the cacos
    DrawSkulls();
    DrawHead();
    DrawHealth();
    DrawAmmo();
    DrawFires();
    if (GameState.GameOverStep == 0) {
        DrawDeathAnimations();
    }
    DrawScore();
    if (GameState.GameOverStep != 0) {
        DrawGameOver();
    } else {
        DrawGunAndCrosshair();
    }
    EngineBinding.End2D();
}
