#include "play/GameOver.h"

#include "world/GameStart.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Sound.h"
#include "world/Wrapping.h"

namespace {
constexpr int32_t LastGameOverStep = 12;
constexpr int32_t LastNoisyGameOverStep = 7;
}  // namespace

void StartGameOver() {
    // The shot timer is left running, so a shot cycle under way finishes.
    for (uint32_t timer : BehaviourTimers) {
        EngineBinding.DisableTimer(timer);
    }
    if (Settings.Music) {
        EngineBinding.StopMusic();
    }
    GameState.GameOverStep = 1;
    PlaySampleIfSoundOn(SampleSet.SndGameOver);
    // A fresh timer for every lost game; the old ones stay disabled.
    GameOverTimer = EngineBinding.AddTimer(Settings.GameOverTime, StepGameOver);
}

void RestartFromGameOver() {
    if (GameState.GameOverStep < LastGameOverStep) {
        EngineBinding.DisableTimer(GameOverTimer);
    }
    RestartGame();
}

void StepGameOver() {
    GameState.GameOverStep = WrapAdd(GameState.GameOverStep, 1);
    if (GameState.GameOverStep <= LastNoisyGameOverStep) {
        PlaySampleIfSoundOn(SampleSet.SndFire);
    }
    if (GameState.GameOverStep == LastGameOverStep) {
        EngineBinding.DisableTimer(GameOverTimer);
    }
}

bool RestartPromptShown() {
    return GameState.GameOverStep == LastGameOverStep;
}
