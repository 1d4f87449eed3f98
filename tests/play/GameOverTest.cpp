/*
 * Plays the end of a game against the recording engine: health is set to zero, ProcessHook runs a
 * frame, and the game-over timer is then ticked by hand. The tests compare the engine's call log,
 * so the order of calls matters as much as the resulting GameState. A game-over frame has to run
 * before the first tick, because it creates the timer whose handle GameOverTimer holds.
 * GameOverStep carries the progress: 0 while playing, 1 after that first frame, 12 when the timer
 * stops itself, and 0 again after a restart.
 */
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "play/GameOver.h"
#include "play/ProcessHook.h"
#include "tests/play/PlayFixture.h"

namespace {

// Handles are numbered in order of creation. The fixture has already used offsets 0 to 11 for its
// twelve timers, so the next timer added gets offset 12.
constexpr uint32_t FirstGameOverTimer = RecordingEngine::TimerHandleBase + 12;

class GameOverTest : public PlayFixture {
  protected:
    // Runs after the fixture has set health to 5, so the first frame of a test already finds the
    // game lost.
    GameOverTest() {
        Settings.GameOverTime = 250;
        GameState.Health = 0;
    }
    // The log is cleared before the frame but not after it, so a test can still filter
    // engine.calls, and calls made by later ticks are added to the same log.
    std::vector<std::string> Frame() {
        engine.ClearCalls();
        ProcessHook();
        return engine.calls;
    }
    // Ticks the game-over timer the way the engine does, through the handler
    // it was given.
    void Tick() { engine.TimerOf(GameOverTimer).procedure(); }
    // Ends because a tick raises GameOverStep by one. It does nothing when the step is already
    // reached: after the first frame TickUpTo(1) makes no tick, and TickUpTo(12) makes eleven.
    void TickUpTo(int step) {
        while (GameState.GameOverStep < step) {
            Tick();
        }
    }
    // Follows the array order, in which the sequence disables and the restart enables these
    // timers. The shot timer is not in the array.
    std::vector<std::string> BehaviourTimerCalls(const char* name) {
        std::vector<std::string> calls;
        for (uint32_t timer : BehaviourTimers) {
            calls.push_back(TimerCall(name, timer));
        }
        return calls;
    }
};

// The order of asking is N (78), Y (89), Enter (13). With none of them down, a game-over frame
// asks for each one.
const std::vector<std::string> AnswerQueries = {"IsKeyPressed(78)", "IsKeyPressed(89)",
                                                "IsKeyPressed(13)"};

TEST_F(GameOverTest, TheFirstFrameWithoutHealthStartsTheSequenceInItsOrder) {
    // Health below zero also counts as lost, and the frame brings it back to exactly 0.
    GameState.Health = -3;
    std::vector<std::string> expected = {"IsKeyPressed(27)"};
    for (const std::string& call : BehaviourTimerCalls("DisableTimer")) {
        expected.push_back(call);
    }
    expected.push_back("StopMusic()");
    expected.push_back(PlaySample(Snd(9)));
    expected.push_back("AddTimer(250)");
    // The prompt is answered in the same frame that starts the sequence, so the three queries
    // follow directly after AddTimer.
    expected.insert(expected.end(), AnswerQueries.begin(), AnswerQueries.end());
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(GameState.Health, 0);
    EXPECT_EQ(GameState.GameOverStep, 1);
    EXPECT_EQ(GameOverTimer, FirstGameOverTimer);
    EXPECT_TRUE(engine.TimerOf(GameOverTimer).enabled);
    EXPECT_EQ(engine.TimerOf(GameOverTimer).procedure, &StepGameOver);

    // Later frames only answer the keys: no scrolling, aiming or shooting.
    engine.keysDown = {37, 39};
    // With arrows and both buttons held, a playing frame would ask for them; their absence from
    // the log shows that the playing branch is skipped.
    engine.leftButton = engine.rightButton = true;
    expected = {"IsKeyPressed(27)"};
    expected.insert(expected.end(), AnswerQueries.begin(), AnswerQueries.end());
    EXPECT_EQ(Frame(), expected);
}

// The music stops by its own switch, whatever sound says; the samples of the
// whole sequence play only with sound on.
TEST_F(GameOverTest, MusicAndSoundSwitchesGuardTheirCalls) {
    struct Case {
        bool sound;
        bool music;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("sound ") + (c.sound ? "on" : "off") + ", Music " +
                     (c.music ? "on" : "off"));
        Settings.sound = c.sound;
        Settings.Music = c.music;
        GameState.Health = 0;
        // A step of 0 together with zero health makes the next frame start a fresh sequence, so
        // each case is independent of the one before.
        GameState.GameOverStep = 0;
        Frame();
        TickUpTo(12);
        EXPECT_EQ(engine.CallsNamed({"StopMusic"}).size(), c.music ? 1u : 0u);
        // Seven samples are one for the game over, played by the frame, and six shots played by
        // the ticks. Both are counted because Frame clears the log only at its start.
        EXPECT_EQ(engine.CallsNamed({"PlaySample"}).size(), c.sound ? 7u : 0u);
        EXPECT_EQ(GameState.GameOverStep, 12);
    }
}

TEST_F(GameOverTest, ShotCycleUnderWayRunsOn) {
    // Puts the gun in the middle of its cycle. The game-over frame disables the behaviour timers
    // but leaves the shot timer, the phase and the readiness alone.
    GameState.GunReady = false;
    GameState.ShotPhase = 2;
    EngineBinding.EnableTimer(ShotTimer);
    Frame();
    EXPECT_TRUE(ShotTimerEnabled());
    EXPECT_EQ(GameState.ShotPhase, 2);
    EXPECT_FALSE(GameState.GunReady);
}

TEST_F(GameOverTest, OneGameOverSampleThenSixShotsThenSilenceUntilStep12) {
    Frame();
    // Drops the calls of the first frame, including the game-over sample, so the log holds just
    // what the eleven ticks from step 1 to step 12 do.
    engine.ClearCalls();
    TickUpTo(12);
    std::vector<std::string> expected(6, PlaySample(Snd(1)));
    // The tick that reaches step 12 disables the timer from within its own handler, after the last
    // shot has been played.
    expected.push_back(TimerCall("DisableTimer", GameOverTimer));
    EXPECT_EQ(engine.calls, expected);
    EXPECT_FALSE(engine.TimerOf(GameOverTimer).enabled);
    EXPECT_EQ(engine.TimerOf(GameOverTimer).interval, 250);

    // A stray tick past the end would only count on, silently.
    Tick();
    EXPECT_EQ(GameState.GameOverStep, 13);
}

TEST_F(GameOverTest, EveryLostGameGetsANewTimer) {
    Frame();
    TickUpTo(12);
    engine.keysDown = {89};
    Frame();
    ASSERT_EQ(GameState.GameOverStep, 0);
    // Y has to be released first: a key still held would answer the prompt in the very frame that
    // starts the second sequence and restart the game at once.
    engine.keysDown = {};
    GameState.Health = 0;
    Frame();
    // The stopped timer is not reused. The second sequence adds one more, at offset 13, while the
    // first keeps its handle and stays disabled.
    EXPECT_EQ(GameOverTimer, FirstGameOverTimer + 1);
    EXPECT_EQ(engine.CallsNamed({"AddTimer"}), std::vector<std::string>{"AddTimer(250)"});
    EXPECT_FALSE(engine.TimerOf(FirstGameOverTimer).enabled);
    EXPECT_TRUE(engine.TimerOf(GameOverTimer).enabled);
}

TEST_F(GameOverTest, AnswersToThePrompt) {
    struct Case {
        const char* what;
        std::set<int32_t> keys;
        // The keys held during the frame, and below them the queries expected after Esc. Y cuts
        // the asking short, as Enter would give the same answer; N does not.
        std::vector<std::string> queries;
        bool quits;
        bool restarts;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {"IsKeyPressed(78)", "IsKeyPressed(89)", "IsKeyPressed(13)"}, false, false},
        {"N quits",
         {78},
         {"IsKeyPressed(78)", "IsKeyPressed(89)", "IsKeyPressed(13)"},
         true,
         false},
        {"Y restarts, Enter is not asked",
         {89, 13},
         {"IsKeyPressed(78)", "IsKeyPressed(89)"},
         false,
         true},
        {"Enter restarts",
         {13},
         {"IsKeyPressed(78)", "IsKeyPressed(89)", "IsKeyPressed(13)"},
         false,
         true},
        {"N and Y: quit, then restart",
         {78, 89},
         {"IsKeyPressed(78)", "IsKeyPressed(89)"},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState.Health = 0;
        // Being at step 12 already, the frame does not start a sequence and only answers the
        // prompt. No game-over timer exists in this test.
        GameState.GameOverStep = 12;
        GameState.Score = 900;
        GameState.ViewOffset = -200;
        // Rows pile up over the cases that do not restart, so the first restart has three to
        // remove.
        AppendRow(CacoTable, {1, 2, 3, 4});
        engine.keysDown = c.keys;
        engine.quitRequested = false;
        Frame();
        // The extra query is Esc, which is asked first in every frame.
        EXPECT_EQ(engine.CallsNamed({"IsKeyPressed"}).size(), c.queries.size() + 1);
        std::vector<std::string> asked = engine.CallsNamed({"IsKeyPressed"});
        asked.erase(asked.begin());  // Esc
        EXPECT_EQ(asked, c.queries);
        EXPECT_EQ(engine.quitRequested, c.quits);
        // Quitting is only a request and does not end the frame, so with N and Y down the restart
        // still follows it. The first EnableTimer call marks where the restart begins.
        if (c.quits && c.restarts) {
            const auto& calls = engine.calls;
            const auto quit = std::find(calls.begin(), calls.end(), "QuitEngine()");
            const auto restart =
                std::find(calls.begin(), calls.end(), TimerCall("EnableTimer", BehaviourTimers[0]));
            EXPECT_LT(quit, restart);
        }
        if (c.restarts) {
            EXPECT_EQ(GameState.GameOverStep, 0);
            EXPECT_EQ(GameState.Health, 5);
            EXPECT_EQ(GameState.Score, 0);
            // A restart resets score, health and tables but leaves the view where the player had
            // turned it.
            EXPECT_EQ(GameState.ViewOffset, -200);
            EXPECT_EQ(RowCount(CacoTable), 0);
            EXPECT_EQ(engine.CallsNamed({"EnableTimer"}), BehaviourTimerCalls("EnableTimer"));
        } else {
            EXPECT_EQ(GameState.GameOverStep, 12);
            EXPECT_TRUE(engine.CallsNamed({"EnableTimer"}).empty());
        }
        // At step 12 the game-over timer has stopped on its own already.
        EXPECT_TRUE(engine.CallsNamed({"DisableTimer"}).empty());
    }
}

// Y or Enter are answered from the first game-over frame on. A restart before
// step 12 also stops the game-over timer, so the new game never counts
// game-over steps of the old one.
TEST_F(GameOverTest, AnEarlyRestartStopsTheGameOverTimer) {
    // Covers the first frame itself, the middle of the sequence, and the last step before the
    // timer would stop on its own.
    for (int step : {1, 5, 11}) {
        SCOPED_TRACE("restart at step " + std::to_string(step));
        GameState.Health = 0;
        Frame();
        TickUpTo(step);
        engine.keysDown = {13};
        const std::vector<std::string> calls = Frame();
        engine.keysDown = {};
        const std::vector<std::string> stops = engine.CallsNamed({"DisableTimer"});
        // Exactly one stop is expected: the behaviour timers were disabled in an earlier frame,
        // whose log is gone. The assertion is fatal because stops.front() below needs an element.
        ASSERT_EQ(stops, std::vector<std::string>{TimerCall("DisableTimer", GameOverTimer)});
        const auto stop = std::find(calls.begin(), calls.end(), stops.front());
        const auto firstEnable =
            std::find(calls.begin(), calls.end(), TimerCall("EnableTimer", BehaviourTimers[0]));
        EXPECT_LT(stop, firstEnable);
        EXPECT_FALSE(engine.TimerOf(GameOverTimer).enabled);
        EXPECT_EQ(GameState.GameOverStep, 0);
        EXPECT_EQ(GameState.Health, 5);

        // Playing on: the next frame is a playing frame, and the game is over
        // again, with a sequence of its own, only when health runs out again.
        EXPECT_EQ(Frame().size(), 6u);
        EXPECT_EQ(GameState.GameOverStep, 0);
    }
}

}  // namespace
