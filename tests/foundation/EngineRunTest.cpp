/*
 * Checks that ConfigureAndRunEngine registers the three hooks, sets the engine up and starts it,
 * in that order. RecordingEngine collects the calls as text, while StartEngineNotingState takes
 * the place of StartEngine and copies the globals into SeenAtStart. That copy shows the state was
 * ready when the engine started, not merely after the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EngineRun.h"
#include "engine/Velmorine_header.h"
#include "play/Drawing.h"
#include "play/ProcessHook.h"
#include "play/Shooting.h"
#include "tests/support/RecordingEngine.h"
#include "world/GameStart.h"
#include "world/GameState.h"

namespace {

// What the game state and the hand-over looked like when the engine started.
struct AtStart {
    int32_t health = -1;
    int32_t gameOverStep = -1;
    EngineProcedure shotCycleHandler = nullptr;
};
AtStart SeenAtStart;

uint8_t StartEngineNotingState() {
    RecordingEngine::current->calls.push_back("StartEngine()");
    SeenAtStart = {GameState.Health, GameState.GameOverStep, ShotCycleHandler};
    return 1;
}

TEST(EngineRun, ConfiguresTheEngineInOrderAndThenRunsIt) {
    RecordingEngine engine;
    EngineBinding.StartEngine = StartEngineNotingState;
    // These values differ from the expected 5, 0 and StepShotCycle, so the test passes only if the
    // run itself sets them.
    GameState.Health = 0;
    GameState.GameOverStep = 9;
    ShotCycleHandler = nullptr;
    SeenAtStart = {};

    ConfigureAndRunEngine();

    const std::vector<std::string> expected = {
        "RegProcedure(0)",
        "RegProcedure(1)",
        "RegProcedure(2)",
        "PleaseNoLogo()",
        "SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1)",
        "StartEngine()",
    };
    EXPECT_EQ(engine.calls, expected);
    EXPECT_EQ(engine.registered[0], &DrawHook);
    EXPECT_EQ(engine.registered[1], &ProcessHook);
    EXPECT_EQ(engine.registered[2], &InitHook);
    EXPECT_EQ(SeenAtStart.health, 5);
    EXPECT_EQ(SeenAtStart.gameOverStep, 0);
    EXPECT_EQ(SeenAtStart.shotCycleHandler, &StepShotCycle);
}

}  // namespace
