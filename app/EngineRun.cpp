#include "app/EngineRun.h"

#include "engine/Velmorine_header.h"
#include "interface/EngineCodes.h"
#include "play/Drawing.h"
#include "play/ProcessHook.h"
#include "play/Shooting.h"
#include "world/GameStart.h"
#include "world/GameState.h"

void ConfigureAndRunEngine() {
    GameState.Health = 5;
    GameState.GameOverStep = 0;
    EngineBinding.RegProcedure(ProcedureSlot::Draw, DrawHook);
    EngineBinding.RegProcedure(ProcedureSlot::Process, ProcessHook);
    EngineBinding.RegProcedure(ProcedureSlot::StartUp, InitHook);
    EngineBinding.PleaseNoLogo();
    EngineBinding.SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1);
    // The world creates the gun's timer at start-up with this handler; the
    // shooting code lives above the world, so it is handed in from here.
    ShotCycleHandler = StepShotCycle;
    EngineBinding.StartEngine();
}
