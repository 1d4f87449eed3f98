#include "play/ProcessHook.h"

#include "play/GameOver.h"
#include "play/Shooting.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Sound.h"
#include "world/Wrapping.h"

namespace {

// Windows virtual-key codes, as IsKeyPressed takes them.
constexpr int32_t KeyEscape = 27;
constexpr int32_t KeyEnter = 13;
constexpr int32_t KeyLeft = 37;
constexpr int32_t KeyRight = 39;
constexpr int32_t KeyN = 78;
constexpr int32_t KeyY = 89;

// The view may scroll while the offset is inside these bounds; the bound is
// tested before the step, so the offset can end one step beyond it.
constexpr int32_t LeftScrollLimit = 1;
constexpr int32_t RightScrollLimit = -384;

constexpr int32_t CrosshairHalf = 16;
constexpr int32_t FullAmmo = 5;

bool KeyDown(int32_t key) {
    return EngineBinding.IsKeyPressed(key) != 0;
}

void AnswerGameOver() {
    GameState.Health = 0;
    if (GameState.GameOverStep == 0) {
        StartGameOver();
    }
    if (KeyDown(KeyN)) {
        EngineBinding.QuitEngine();
    }
    // Enter is asked only when Y is not down.
    if (KeyDown(KeyY) || KeyDown(KeyEnter)) {
        RestartFromGameOver();
    }
}

void Fire() {
    PlaySampleIfSoundOn(SampleSet.SndFire);
    GameState.ShotPhase = 1;
    FireShot();
    GameState.GunReady = false;
    EngineBinding.EnableTimer(ShotTimer);
}

void Reload() {
    GameState.Ammo = FullAmmo;
    PlaySampleIfSoundOn(SampleSet.SndReload);
}

void Play() {
    ScrollView();
    UpdateCrosshair();
    // Each condition is tested only when the ones before it held, so the
    // engine is not asked for a button the game would not act on.
    if (GameState.GunReady && EngineBinding.IsLeftMouseButtonPressed() != 0 && GameState.Ammo > 0) {
        Fire();
    }
    if (EngineBinding.IsRightMouseButtonPressed() != 0 && GameState.GunReady &&
        GameState.Ammo != FullAmmo) {
        Reload();
    }
}

}  // namespace

void ProcessHook() {
    // Quitting takes effect after the frame: the rest of it still runs.
    if (KeyDown(KeyEscape)) {
        EngineBinding.QuitEngine();
    }
    if (GameState.Health < 1) {
        AnswerGameOver();
    } else {
        Play();
    }
}

void ScrollView() {
    if (KeyDown(KeyLeft) && GameState.ViewOffset < LeftScrollLimit) {
        GameState.ViewOffset = WrapAdd(GameState.ViewOffset, Settings.speed);
    }
    if (KeyDown(KeyRight) && GameState.ViewOffset > RightScrollLimit) {
        GameState.ViewOffset = WrapSub(GameState.ViewOffset, Settings.speed);
    }
}

void UpdateCrosshair() {
    int32_t point[2] = {0, 0};
    EngineBinding.GetMousePos(point);
    GameState.CrosshairX = WrapSub(point[0], CrosshairHalf);
    GameState.CrosshairY = WrapSub(point[1], CrosshairHalf);
}
