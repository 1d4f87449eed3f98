#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "play/ProcessHook.h"
#include "play/Shooting.h"
#include "tests/play/PlayFixture.h"

namespace {

class ProcessHookTest : public PlayFixture {
  protected:
    std::vector<std::string> Frame() {
        engine.ClearCalls();
        ProcessHook();
        return engine.calls;
    }
    // Runs the shot timer until the gun is ready again.
    static void FinishShotCycle() {
        while (!GameState.GunReady) {
            StepShotCycle();
        }
    }
};

const std::vector<std::string> PlayingQueries = {"IsKeyPressed(37)", "IsKeyPressed(39)",
                                                 "GetMousePos()", "IsLeftMouseButtonPressed()",
                                                 "IsRightMouseButtonPressed()"};

TEST_F(ProcessHookTest, EscQuitsAndTheFrameStillRuns) {
    engine.keysDown = {27};
    engine.keysDown.insert(39);
    engine.mouseX = 100;
    engine.mouseY = 50;
    std::vector<std::string> expected = {"IsKeyPressed(27)", "QuitEngine()"};
    expected.insert(expected.end(), PlayingQueries.begin(), PlayingQueries.end());
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(GameState.ViewOffset, -299);
    EXPECT_EQ(GameState.CrosshairX, 84);
    EXPECT_EQ(GameState.CrosshairY, 34);
}

TEST_F(ProcessHookTest, CrosshairIsTheMouseLess16) {
    engine.mouseX = 3;
    engine.mouseY = 700;
    Frame();
    EXPECT_EQ(GameState.CrosshairX, -13);
    EXPECT_EQ(GameState.CrosshairY, 684);
}

// Fire is tested ready, then left button, then Ammo; reload right button,
// then ready, then Ammo; the engine is asked only for what is still needed.
TEST_F(ProcessHookTest, FireAndReloadTestTheirConditionsInOrder) {
    struct Case {
        const char* what;
        bool ready;
        bool left;
        bool right;
        int ammo;
        std::vector<std::string> tail;  // after the mouse position
        int ammoAfter;
    };
    const std::string reload = PlaySample(Snd(2));
    const std::string fire = PlaySample(Snd(1));
    const std::string enable = TimerCall("EnableTimer", ShotTimer);
    const std::vector<Case> cases = {
        {"idle",
         true,
         false,
         false,
         5,
         {"IsLeftMouseButtonPressed()", "IsRightMouseButtonPressed()"},
         5},
        {"fire",
         true,
         true,
         false,
         5,
         {"IsLeftMouseButtonPressed()", fire, enable, "IsRightMouseButtonPressed()"},
         4},
        {"empty gun",
         true,
         true,
         false,
         0,
         {"IsLeftMouseButtonPressed()", "IsRightMouseButtonPressed()"},
         0},
        {"cycle running: no button asked for the shot",
         false,
         true,
         true,
         3,
         {"IsRightMouseButtonPressed()"},
         3},
        {"reload",
         true,
         false,
         true,
         2,
         {"IsLeftMouseButtonPressed()", "IsRightMouseButtonPressed()", reload},
         5},
        {"full gun needs no reload",
         true,
         false,
         true,
         5,
         {"IsLeftMouseButtonPressed()", "IsRightMouseButtonPressed()"},
         5},
        {"no reload right after a shot",
         true,
         true,
         true,
         3,
         {"IsLeftMouseButtonPressed()", fire, enable, "IsRightMouseButtonPressed()"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState.GunReady = c.ready;
        GameState.Ammo = c.ammo;
        engine.leftButton = c.left;
        engine.rightButton = c.right;
        std::vector<std::string> expected = {"IsKeyPressed(27)", "IsKeyPressed(37)",
                                             "IsKeyPressed(39)", "GetMousePos()"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Frame(), expected);
        EXPECT_EQ(GameState.Ammo, c.ammoAfter);
    }
}

TEST_F(ProcessHookTest, AShotStartsTheCycleAfterTheHitIsResolved) {
    AppendRow(CacoTable, {99, 100, 0, 0});
    engine.mouseX = 120;
    engine.mouseY = 120;
    engine.leftButton = true;
    GameState.ShotPhase = 6;
    Frame();
    EXPECT_EQ(engine.CallsNamed({"PlaySample", "EnableTimer"}),
              (std::vector<std::string>{PlaySample(Snd(1)), PlaySample(Snd(4)),
                                        TimerCall("EnableTimer", ShotTimer)}));
    EXPECT_EQ(GameState.ShotPhase, 1);
    EXPECT_FALSE(GameState.GunReady);
    EXPECT_TRUE(ShotTimerEnabled());
    EXPECT_EQ(RowCount(CacoTable), 0);
}

TEST_F(ProcessHookTest, HeldButtonsFireUntilEmptyThenReloadAndFireAgain) {
    engine.leftButton = true;
    engine.rightButton = true;
    std::vector<std::string> sounds;
    for (int frame = 0; frame < 8; ++frame) {
        Frame();
        for (const std::string& s : engine.CallsNamed({"PlaySample"})) {
            sounds.push_back(s);
        }
        FinishShotCycle();
    }
    const std::string fire = PlaySample(Snd(1));
    const std::string reload = PlaySample(Snd(2));
    EXPECT_EQ(sounds, (std::vector<std::string>{fire, fire, fire, fire, fire, reload, fire, fire}));
    EXPECT_EQ(GameState.Ammo, 3);
}

TEST_F(ProcessHookTest, WithSoundOffShotsAndReloadsAreSilent) {
    Settings.sound = false;
    engine.leftButton = true;
    Frame();
    FinishShotCycle();
    engine.leftButton = false;
    engine.rightButton = true;
    Frame();
    EXPECT_EQ(GameState.Ammo, 5);
    EXPECT_TRUE(engine.CallsNamed({"PlaySample"}).empty());
}

TEST_F(ProcessHookTest, ScrollingAtSpeed300StopsOneStepBeyondEachBound) {
    struct Case {
        int keys;  // 37 left, 39 right, 0 both
        int from;
        int to;
    };
    const Case cases[] = {
        {39, 1, -299},
        {39, -299, -599},
        {39, -599, -599},  // right, from the start value
        {37, -599, -299},
        {37, -299, 1},
        {37, 1, 1},  // and back
        {37, 0, 300},
        {39, -383, -683},
        {39, -384, -384},
        // Both keys: the right step sees the value the left step left.
        {0, 1, -299},
        {0, 0, 0},
        {0, -384, -384},
    };
    for (const Case& c : cases) {
        engine.keysDown = c.keys == 0 ? std::set<int32_t>{37, 39} : std::set<int32_t>{c.keys};
        GameState.ViewOffset = c.from;
        Frame();
        EXPECT_EQ(GameState.ViewOffset, c.to) << "keys " << c.keys << " from " << c.from;
    }
}

TEST_F(ProcessHookTest, ScrollingWrapsWithAnExtremeSpeed) {
    Settings.speed = INT32_MAX;
    engine.keysDown = {39};
    GameState.ViewOffset = -383;
    Frame();
    EXPECT_EQ(GameState.ViewOffset, INT32_MAX - 381);
}

}  // namespace
