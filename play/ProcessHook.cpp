#include "play/ProcessHook.h"

#include <algorithm>
#include <cstdint>

#include "interface/EngineCodes.h"
#include "play/GameOver.h"
#include "play/Shooting.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Sound.h"
#include "world/Wrapping.h"

namespace {

// The panorama is 1024 pixels wide and the screen 640: at offset 1 the
// screen's left column shows world X -1, at -384 its right column shows
// world X 1023, the panorama's last. Each arrow steps while the offset is
// short of its end, and the step is then held within these two ends, so
// that a speed which does not divide the way evenly (or is larger than it,
// zero or negative) never scrolls the view past the sky.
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
    if (KeyDown(VirtualKey::N)) {
        EngineBinding.QuitEngine();
    }
    // Enter is asked only when Y is not down.
    if (KeyDown(VirtualKey::Y) || KeyDown(VirtualKey::Enter)) {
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
    if (KeyDown(VirtualKey::Escape)) {
        EngineBinding.QuitEngine();
    }
    if (GameState.Health < 1) {
        AnswerGameOver();
    } else {
        Play();
    }
}

namespace {

// The offset after a step, worked out in 64 bits (no 32-bit value and step
// can overflow there) and held within the panorama's ends.
int32_t WithinPanorama(int64_t offset) {
    return static_cast<int32_t>(std::clamp<int64_t>(offset, RightScrollLimit, LeftScrollLimit));
}

}  // namespace

void ScrollView() {
    if (KeyDown(VirtualKey::Left) && GameState.ViewOffset < LeftScrollLimit) {
        GameState.ViewOffset = WithinPanorama(int64_t{GameState.ViewOffset} + Settings.speed);
    }
    if (KeyDown(VirtualKey::Right) && GameState.ViewOffset > RightScrollLimit) {
        GameState.ViewOffset = WithinPanorama(int64_t{GameState.ViewOffset} - Settings.speed);
    }
}

void UpdateCrosshair() {
    int32_t point[2] = {0, 0};
    EngineBinding.GetMousePos(point);
    GameState.CrosshairX = WrapSub(point[0], CrosshairHalf);
    GameState.CrosshairY = WrapSub(point[1], CrosshairHalf);
}
