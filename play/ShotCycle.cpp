#include "play/Shooting.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Wrapping.h"

namespace {
constexpr int32_t HeldPhase = 3;     // the third firing frame is held for ShootPause
constexpr int32_t ResumedPhase = 4;  // from here on the cycle runs at ShootSpeed again
constexpr int32_t ReadyPhase = 6;
}  // namespace

void StepShotCycle() {
    GameState.ShotPhase = WrapAdd(GameState.ShotPhase, 1);
    if (GameState.ShotPhase == HeldPhase) {
        EngineBinding.SetTimerInterval(ShotTimer, Settings.ShootPause);
    }
    if (GameState.ShotPhase == ResumedPhase) {
        EngineBinding.SetTimerInterval(ShotTimer, Settings.ShootSpeed);
    }
    if (GameState.ShotPhase == ReadyPhase) {
        EngineBinding.DisableTimer(ShotTimer);
        GameState.GunReady = true;
    }
}
