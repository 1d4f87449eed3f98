#include "app/EngineRun.h"

#include "engine/Velmorine_header.h"
#include "play/Drawing.h"
#include "play/ProcessHook.h"
#include "play/Shooting.h"
#include "world/GameStart.h"
#include "world/GameState.h"

namespace {

enum ProcedureSlot : int32_t { DrawSlot = 0, ProcessSlot = 1, StartUpSlot = 2 };

}  // namespace

void ConfigureAndRunEngine() {
    GameState.Health = 5;
    GameState.GameOverStep = 0;
    EngineBinding.RegProcedure(DrawSlot, DrawHook);
    EngineBinding.RegProcedure(ProcessSlot, ProcessHook);
    EngineBinding.RegProcedure(StartUpSlot, InitHook);
    EngineBinding.PleaseNoLogo();
    EngineBinding.SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1);
    // The world creates the gun's timer at start-up with this handler; the
    // shooting code lives above the world, so it is handed in from here.
    ShotCycleHandler = StepShotCycle;
    EngineBinding.StartEngine();
}
