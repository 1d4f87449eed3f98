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

// One frame's scroll from a given offset: each arrow steps by `speed` while
// the view is short of its end, and the step stops at the panorama's end
// (-384 on the right, 1 on the left) instead of going past it. A step that
// lands on an end or short of it moves as far as it always has.
TEST_F(ProcessHookTest, ScrollingStepsBySpeedAndStopsAtThePanoramasEnds) {
    constexpr int Left = 37, Right = 39, Both = 0;
    struct Case {
        int32_t speed;
        int keys;
        int32_t from;
        int32_t to;
    };
    const Case cases[] = {
        // speed 300, the value of every setting that is missing
        {300, Right, 1, -299},
        {300, Right, -299, -384},  // not -599
        {300, Right, -384, -384},
        {300, Left, -384, -84},
        {300, Left, -84, 1},  // not 216
        {300, Left, 1, 1},
        {300, Left, 0, 1},
        {300, Right, -383, -384},
        // the shipped speed 2, one pixel short of an end
        {2, Right, -382, -384},
        {2, Right, -383, -384},  // not -385
        {2, Left, -1, 1},
        {2, Left, 0, 1},  // not 2
        {1, Right, -383, -384},
        {1, Left, 0, 1},
        {3, Right, -380, -383},
        {3, Right, -383, -384},
        {7, Right, -377, -384},
        {384, Right, 1, -383},
        {384, Right, -383, -384},  // not -767
        {385, Right, 1, -384},
        {385, Left, -384, 1},
        // zero and negative speeds: the view stays within the panorama
        {0, Right, 1, 1},
        {0, Left, -200, -200},
        {-5, Right, 1, 1},  // not 6
        {-5, Right, -100, -95},
        {-5, Left, 0, -5},
        {-5, Left, -382, -384},  // not -387
        {-5, Right, -384, -384},
        // the 32-bit extremes, whose steps would overflow 32 bits
        {INT32_MAX, Right, 1, -384},
        {INT32_MAX, Right, -383, -384},
        {INT32_MAX, Left, -384, 1},
        {INT32_MAX, Left, 0, 1},
        {INT32_MIN, Right, 1, 1},
        {INT32_MIN, Right, -383, 1},
        {INT32_MIN, Left, -384, -384},
        {INT32_MIN, Left, 0, -384},
        // both arrows: the right step sees the value the left step left
        {300, Both, 1, -299},
        {300, Both, 0, -299},
        {300, Both, -384, -384},
        {2, Both, -200, -200},
        {2, Both, 0, -1},
    };
    for (const Case& c : cases) {
        Settings.speed = c.speed;
        engine.keysDown =
            c.keys == Both ? std::set<int32_t>{Left, Right} : std::set<int32_t>{c.keys};
        GameState.ViewOffset = c.from;
        Frame();
        EXPECT_EQ(GameState.ViewOffset, c.to)
            << "speed " << c.speed << ", keys " << c.keys << ", from " << c.from;
    }
}

// Holding an arrow (or both) for a long while, at any speed: every frame's
// offset is within -384 ... 1, every move of one arrow is a whole step or
// ends at an end, and a positive speed carries the view to both ends.
TEST_F(ProcessHookTest, HeldArrowsNeverScrollPastThePanorama) {
    const int32_t speeds[] = {1, 2, 3, 7, 384, 385, 300, 0, -5, INT32_MAX, INT32_MIN};
    for (const int32_t speed : speeds) {
        Settings.speed = speed;
        GameState.ViewOffset = 1;
        for (const std::set<int32_t>& keys :
             {std::set<int32_t>{39}, std::set<int32_t>{37}, std::set<int32_t>{37, 39}}) {
            engine.keysDown = keys;
            for (int frame = 0; frame < 400; ++frame) {
                const int32_t before = GameState.ViewOffset;
                Frame();
                const int32_t after = GameState.ViewOffset;
                ASSERT_TRUE(after >= -384 && after <= 1)
                    << "speed " << speed << ", keys " << *keys.begin() << " (" << keys.size()
                    << "), frame " << frame << ": from " << before << " to " << after;
                if (keys.size() == 2) {
                    continue;  // two steps in one frame
                }
                const int64_t moved = int64_t{after} - before;
                const bool wholeStep = moved == 0 || moved == speed || moved == -int64_t{speed};
                ASSERT_TRUE(wholeStep || after == -384 || after == 1)
                    << "speed " << speed << ", frame " << frame << ": from " << before << " to "
                    << after;
            }
            if (speed > 0 && keys.size() == 1) {
                EXPECT_EQ(GameState.ViewOffset, *keys.begin() == 39 ? -384 : 1)
                    << "speed " << speed << " after holding key " << *keys.begin();
            }
        }
    }
}

}  // namespace
