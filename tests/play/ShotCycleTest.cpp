/*
 * Follows one shot from the mouse click until the gun is ready again, checking phase, picture,
 * timer interval and timer state at each stage. ProcessHook fires and enables the shot timer, then
 * StepShotCycle moves ShotPhase from 1 to 6 in five ticks and disables the timer with the last.
 * The fixture tests call the step directly; the last test sets up the timers through InitHook and
 * ticks through the stored handler.
 */
#include <string>
#include <vector>

#include "play/Drawing.h"
#include "play/ProcessHook.h"
#include "play/Shooting.h"
#include "tests/play/PlayFixture.h"
#include "world/GameStart.h"

namespace {

class ShotCycleTest : public PlayFixture {
  protected:
    ShotCycleTest() {
        Settings.ShootSpeed = 70;
        Settings.ShootPause = 400;
        // The base fixture created the timer with the default speed before the settings changed
        // here, so its interval has to be brought into line by hand.
        engine.TimerOf(ShotTimer).interval = Settings.ShootSpeed;
    }
    // The gun as the next frame shows it: the one draw of either gun picture
    // (the gun at rest is texture 5, the firing gun texture 6).
    std::string GunDrawn() {
        // Clears the log, so a test must look at earlier calls before asking for the gun.
        engine.ClearCalls();
        DrawHook();
        std::vector<std::string> gun;
        for (const std::string& call : engine.CallsNamed({"DrawSprite2D_Simple"})) {
            for (uint32_t texture : {Tex(5), Tex(6)}) {
                // A search limited to position 0 is a prefix test, and the comma keeps handle 105
                // from matching a longer number such as 1050.
                if (call.rfind("DrawSprite2D_Simple(" + std::to_string(texture) + ",", 0) == 0) {
                    gun.push_back(call);
                }
            }
        }
        EXPECT_EQ(gun.size(), 1u) << "expected one draw of the gun, got " << gun.size();
        // The check above does not stop the test, so an empty list has to be handled before
        // front() is used.
        return gun.empty() ? std::string() : gun.front();
    }
};

TEST_F(ShotCycleTest, AShotFromTheClickToTheReadyGun) {
    GameState.CrosshairX = 0;
    // The crosshair is the mouse less 16, so this keeps it at x = 0, matching the x of the
    // expected gun sprites.
    engine.mouseX = 16;
    engine.leftButton = true;
    ProcessHook();
    engine.leftButton = false;

    struct Moment {
        int phase;
        bool ready;
        std::string gun;
        int interval;
        bool timerRunning;
    };
    // The firing frames run 1, 2, 3, 2, 1, and then the resting picture returns. Both pictures end
    // at the same lower edge: 330 + 150 and 420 + 60 are 480.
    const Moment moments[] = {
        {1, false, Sprite(Tex(6), 0, 330, 119, 150, 3, 1), 70, true},   // the shot
        {2, false, Sprite(Tex(6), 0, 330, 119, 150, 3, 2), 70, true},   // tick 1
        {3, false, Sprite(Tex(6), 0, 330, 119, 150, 3, 3), 400, true},  // tick 2
        {4, false, Sprite(Tex(6), 0, 330, 119, 150, 3, 2), 70, true},   // tick 3
        {5, false, Sprite(Tex(6), 0, 330, 119, 150, 3, 1), 70, true},   // tick 4
        {6, true, Sprite(Tex(5), 0, 420, 78, 60, 1, 1), 70, false},     // tick 5
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE("ShotPhase " + std::to_string(m.phase));
        EXPECT_EQ(GameState.ShotPhase, m.phase);
        EXPECT_EQ(GameState.GunReady, m.ready);
        EXPECT_EQ(engine.TimerOf(ShotTimer).interval, m.interval);
        EXPECT_EQ(ShotTimerEnabled(), m.timerRunning);
        EXPECT_EQ(GunDrawn(), m.gun);
        // The sixth moment has no tick after it, because the timer has stopped and the cycle is
        // over.
        if (m.timerRunning) {
            StepShotCycle();
        }
    }
}

TEST_F(ShotCycleTest, OnlyTheHeldFrameUsesShootPause) {
    GameState.ShotPhase = 1;
    GameState.GunReady = false;
    EngineBinding.EnableTimer(ShotTimer);
    engine.ClearCalls();
    // Five ticks lead from phase 1 to phase 6. The second sets the long pause, the third restores
    // the normal speed and the fifth disables the timer; the first and fourth make no engine call.
    for (int tick = 0; tick < 5; ++tick) {
        StepShotCycle();
    }
    const std::string timer = std::to_string(ShotTimer);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{
                                "SetTimerInterval(" + timer + ", 400)",
                                "SetTimerInterval(" + timer + ", 70)",
                                "DisableTimer(" + timer + ")",
                            }));
}

// Start-up creates the shot timer with the handler the program entry hands
// in; with StepShotCycle there, the engine's ticks run the whole cycle.
TEST(ShotTimerFromStartUp, RunsTheCycleThroughTheHandlerItWasGiven) {
    // Uses no PlayFixture, since InitHook has to create the timers itself and give the shot timer
    // its handler.
    RecordingEngine engine;
    Settings = SettingsRecord{};
    GameState = GameStateRecord{};
    // A frame without health would start the game-over sequence instead of firing.
    GameState.Health = 5;
    // Must be set before InitHook, which passes the handler on when it creates the shot timer.
    ShotCycleHandler = StepShotCycle;
    InitHook();
    engine.leftButton = true;
    ProcessHook();
    engine.leftButton = false;
    RecordingEngine::Timer& timer = engine.TimerOf(ShotTimer);
    ASSERT_EQ(timer.procedure, &StepShotCycle);
    int ticks = 0;
    // The limit of ten ends the loop even if the timer is never disabled; the count of five is
    // then checked separately.
    while (timer.enabled && ticks < 10) {
        timer.procedure();
        ++ticks;
    }
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(GameState.GunReady);
    EXPECT_EQ(GameState.Ammo, 4);
    // The handler is global, so it is cleared to keep later tests from inheriting it.
    ShotCycleHandler = nullptr;
}

}  // namespace
