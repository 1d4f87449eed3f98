// Start-up and restart: the exact engine calls in order, and what each puts
// into the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/world/WorldFixture.h"
#include "world/Attacks.h"
#include "world/DataFiles.h"
#include "world/DeathAnimations.h"
#include "world/GameStart.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Settings.h"
#include "world/Spawning.h"

namespace {

// The handler test finds this function by its address as the procedure of the ninth timer. The
// body can stay empty because these tests look at which procedure a timer was given and don't run
// a shot cycle.
void StandInShotCycle() {}

using Calls = std::vector<std::string>;

// The calls as written here, with the data paths in the platform's own
// separator (data\sky3.bmp on Windows).
Calls WithNativePaths(Calls calls) {
    // Index 4 is the character right after the four letters of "data", so the separator comes from
    // a path the game itself uses and needs no platform check here.
    const char separator = DataFiles::Font[4];  // data?font.dft
    for (std::string& call : calls) {
        // Every slash in the text is replaced, so a call passed in here may hold slashes only as
        // path separators.
        std::replace(call.begin(), call.end(), '/', separator);
    }
    return calls;
}

// Every interval setting gets its own value, so an AddTimer line shows which
// setting it was given.
void NumberIntervals() {
    // The numbers rise in the order in which the timers are created, so timer i, counted from 0,
    // must show interval 11 + i. ShootSpeed, 19, therefore belongs to timer 8.
    Settings.CacoTimerSpeed = 11;
    Settings.CacoTime = 12;
    Settings.LostTime = 13;
    Settings.SkullAnimtaionSpeed = 14;
    Settings.SkullAtackSpeed = 15;
    Settings.SkullNewAtackSpeed = 16;
    Settings.CacoAtackSpeed = 17;
    Settings.CacoNewAtackSpeed = 18;
    Settings.ShootSpeed = 19;
    Settings.FireMoveSpeed = 20;
    Settings.DethTime = 21;
    Settings.DethTimeMove = 22;
}

const Calls kSampleLoads = WithNativePaths({
    R"(LoadSample("data/sound/fire.wav", 0, 0))",
    R"(LoadSample("data/sound/reload.wav", 0, 0))",
    R"(LoadSample("data/sound/ranenie.wav", 0, 0))",
    R"(LoadSample("data/sound/CACODIE.wav", 0, 0))",
    R"(LoadSample("data/sound/FireDie.wav", 0, 0))",
    R"(LoadSample("data/sound/FireDie.wav", 0, 0))",
    R"(LoadSample("data/sound/SKULLATACK.wav", 0, 0))",
    R"(LoadSample("data/sound/CACOATAC.wav", 0, 0))",
    R"(LoadSample("data/sound/GAMEOVER.wav", 0, 0))",
});

// The one call takes the same path conversion as the lists, and [0] copies the string out before
// the temporary vector is gone.
const std::string kMusic = WithNativePaths({R"(PlayMusic("data/sound/music.mid", 1))"})[0];

// Font first, then sixteen pictures. Only sky3.bmp has -1 as its last argument; the other fifteen
// share one value.
const Calls kFontAndPictures = WithNativePaths({
    R"(LoadFontFromFile("data/font.dft"))",
    R"(LoadTextureFromFile("data/sky3.bmp", 0, -1))",
    R"(LoadTextureFromFile("data/sky4.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/krest.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/c.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/sh1.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/shoot.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/skull.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/skullAtack.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/head.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/CacoAtack.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/bullet.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/GameOver.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/CacoDie.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/LostDie.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/FireDie.bmp", 0, 16711680))",
    R"(LoadTextureFromFile("data/Fire.bmp", 0, 16711680))",
});

// Creation order of the timers: the shot timer is the ninth.
const Calls kTimers = {
    "AddTimer(11)", "AddTimer(12)", "AddTimer(13)", "AddTimer(14)", "AddTimer(15)", "AddTimer(16)",
    "AddTimer(17)", "AddTimer(18)", "AddTimer(19)", "AddTimer(20)", "AddTimer(21)", "AddTimer(22)",
};

struct SwitchCase {
    bool sound;
    bool music;
};
// All four combinations are needed because the switches don't act alone: start-up plays music only
// if sound is on too, while a restart looks at Music and ignores sound.
const SwitchCase kSwitches[] = {{true, true}, {true, false}, {false, true}, {false, false}};

// The first literal is turned into a std::string so that each + joins text; two plain literals
// can't be added.
std::string Describe(const SwitchCase& c) {
    return std::string("sound ") + (c.sound ? "on" : "off") + ", Music " + (c.music ? "on" : "off");
}

class GameStartTest : public WorldTest {
  protected:
    // The switches, the intervals and the shot handler must be set before InitHook, which hands
    // them to the engine while it creates the timers.
    void StartWith(const SwitchCase& c) {
        Settings.sound = c.sound;
        Settings.Music = c.music;
        NumberIntervals();
        ShotCycleHandler = StandInShotCycle;
        InitHook();
    }
};

TEST_F(GameStartTest, StartUpCallsTheEngineInOrderForEachSoundAndMusicSetting) {
    for (const SwitchCase& c : kSwitches) {
        // Each pass expects the same handles, down to the one in the DisableTimer line, so the
        // recorder is put back to its starting state before every start-up.
        engine.ClearCalls();
        engine.timers.clear();
        engine.nextHandle = 1;
        StartWith(c);

        Calls expected;
        // With sound off nothing of the sound side is expected, music included, so {false, true}
        // gives the same list as {false, false}.
        if (c.sound) {
            expected.push_back("DirectSoundInit()");
            expected.insert(expected.end(), kSampleLoads.begin(), kSampleLoads.end());
            if (c.music) {
                expected.push_back(kMusic);
            }
        }
        expected.insert(expected.end(), kFontAndPictures.begin(), kFontAndPictures.end());
        expected.insert(expected.end(), kTimers.begin(), kTimers.end());
        // The shot timer is stopped last, once all twelve timers exist. It is the ninth, so its
        // handle is the base plus 8.
        expected.push_back("DisableTimer(" + std::to_string(RecordingEngine::TimerHandleBase + 8) +
                           ")");
        EXPECT_EQ(engine.calls, expected) << Describe(c);
    }
}

TEST_F(GameStartTest, EachTimerDrivesItsHandlerAndOnlyTheShotTimerIsStopped) {
    StartWith({true, true});
    // Same order as the intervals in kTimers: handlers[8] goes with AddTimer(19).
    const EngineProcedure handlers[] = {
        MoveEnemies,      SpawnCaco,        SpawnSkull,      ToggleSkullAnim,
        StepSkullCharge,  StartSkullAttack, StepCacoAttack,  StartCacoAttack,
        StandInShotCycle, GrowFires,        StepDeathFrames, StepDeathFall,
    };
    // A fatal check, because the loop below indexes twelve entries and would read past the end of
    // a shorter list.
    ASSERT_EQ(engine.timers.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(engine.timers[i].procedure, handlers[i]) << "timer " << i;
        EXPECT_EQ(engine.timers[i].enabled, i != 8) << "timer " << i;
    }

    // The handles are kept as the engine gave them out.
    const uint32_t base = RecordingEngine::TimerHandleBase;
    EXPECT_EQ(ShotTimer, base + 8);
    // The shot timer has its own variable, so BehaviourTimers holds the other eleven without a
    // gap. Entries 0 to 7 match the creation order directly.
    for (uint32_t entry = 0; entry < 8; ++entry) {
        EXPECT_EQ(BehaviourTimers[entry], base + entry);
    }
    // From here on the entries are shifted by one to step over the shot timer: entry 8 holds base
    // + 9 and entry 10 holds base + 11.
    for (uint32_t entry = 8; entry < 11; ++entry) {
        EXPECT_EQ(BehaviourTimers[entry], base + entry + 1);
    }
}

TEST_F(GameStartTest, StartUpSetsTheStateAndKeepsEveryHandle) {
    // The fixture starts with empty tables, so rows and odd values are put in first. Without them
    // the checks for empty tables would pass even if InitHook cleared nothing.
    Fill(CacoTable, {{1, 2, 3, 4}});
    Fill(SkullTable, {{1, 2, 3, 4}});
    Fill(FireTable, {{1, 2, 3}});
    Fill(DeathTable, {{1, 2, 3, 4, 5, 6}});
    GameState.Score = 77;
    GameState.Ammo = 1;
    StartWith({true, true});

    EXPECT_EQ(GameState.Score, 0);
    EXPECT_EQ(GameState.GameOverStep, 0);
    EXPECT_EQ(GameState.Health, 5);
    EXPECT_EQ(GameState.Ammo, 5);
    EXPECT_EQ(GameState.ViewOffset, 1);
    EXPECT_TRUE(GameState.GunReady);
    EXPECT_EQ(RowCount(CacoTable), 0);
    EXPECT_EQ(RowCount(SkullTable), 0);
    EXPECT_EQ(RowCount(FireTable), 0);
    EXPECT_EQ(RowCount(DeathTable), 0);
    EXPECT_TRUE(drawRanges.empty()) << "start-up draws no random number";

    // Handles count up from 1 in load order: nine samples, the font, then the
    // pictures. The two loads of FireDie.wav keep their own handles.
    EXPECT_EQ(SampleSet.SndFire, 1u);
    EXPECT_EQ(SampleSet.SndLostDie, 5u);
    EXPECT_EQ(SampleSet.SndFireDie, 6u);
    EXPECT_EQ(SampleSet.SndGameOver, 9u);
    EXPECT_EQ(HudFont, 10u);
    // The font has 10, so picture number k has 10 + k: skullAtack.bmp is the eighth and gets 18,
    // Fire.bmp the sixteenth and gets 26.
    EXPECT_EQ(TextureSet.TexSky3, 11u);
    EXPECT_EQ(TextureSet.TexSkullAtack, 18u);
    EXPECT_EQ(TextureSet.TexFire, 26u);
}

TEST_F(GameStartTest, WithoutSoundNoSampleHandleIsSet) {
    StartWith({false, true});
    // Zero is what the fixture put there; start-up must not write to the sample set when it loads
    // no samples.
    EXPECT_EQ(SampleSet.SndFire, 0u);
    EXPECT_EQ(SampleSet.SndGameOver, 0u);
    // With no samples loaded before it, the font takes the first handle, 1 where it has 10 with
    // sound on.
    EXPECT_EQ(HudFont, 1u);
    EXPECT_TRUE(engine.CallsNamed({"DirectSoundInit", "LoadSample", "PlayMusic"}).empty());
}

TEST_F(GameStartTest, RestartResetsThePlayEmptiesTheTablesAndRestartsTheBehaviourTimers) {
    for (const SwitchCase& c : kSwitches) {
        // Only the timers are cleared, since their handles are named in the expected calls. Sample
        // and font handles may differ from pass to pass, because they are compared with copies
        // taken before the restart.
        engine.timers.clear();
        StartWith(c);
        // A lost game in the middle of a shot cycle, with the view scrolled.
        GameState.Health = 0;
        GameState.Ammo = 2;
        GameState.Score = 1200;
        GameState.GameOverStep = 12;
        GameState.ViewOffset = -250;
        GameState.ShotPhase = 3;
        GameState.GunReady = false;
        GameState.CrosshairX = 40;
        GameState.CrosshairY = 50;
        Fill(CacoTable, {{1, 2, 3, 4}, {5, 6, 7, 8}});
        Fill(SkullTable, {{1, 2, 3, 4}});
        Fill(FireTable, {{1, 2, 3}});
        Fill(DeathTable, {{1, 2, 3, 4, 5, 6}});
        // This is the reverse of what start-up leaves: the eleven behaviour timers off and the
        // shot timer on. A restart has to switch the first group back on and leave the shot timer
        // running.
        for (uint32_t timer : BehaviourTimers) {
            engine.TimerOf(timer).enabled = false;
        }
        engine.TimerOf(ShotTimer).enabled = true;
        const SampleSetRecord samples = SampleSet;
        const uint32_t font = HudFont;
        // Drops the calls made by StartWith, so that the list holds only what RestartGame does.
        engine.ClearCalls();

        RestartGame();

        Calls expected;
        if (c.music) {
            expected.push_back(kMusic);  // whatever sound says
        }
        // Entry 8, the shot timer, is left out on purpose; the others must be enabled in creation
        // order.
        for (uint32_t entry : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
            expected.push_back("EnableTimer(" +
                               std::to_string(RecordingEngine::TimerHandleBase + entry) + ")");
        }
        EXPECT_EQ(engine.calls, expected) << Describe(c);

        EXPECT_EQ(GameState.Health, 5);
        EXPECT_EQ(GameState.Ammo, 5);
        EXPECT_EQ(GameState.Score, 0);
        EXPECT_EQ(GameState.GameOverStep, 0);
        EXPECT_EQ(RowCount(CacoTable), 0);
        EXPECT_EQ(RowCount(SkullTable), 0);
        EXPECT_EQ(RowCount(FireTable), 0);
        EXPECT_EQ(RowCount(DeathTable), 0);
        // RowCount gives one number for a whole table, so each column is looked at as well: no
        // cells may be left behind in any of them.
        for (const auto* table : {&CacoTable, &SkullTable, &FireTable, &DeathTable}) {
            for (const auto& column : table->Columns()) {
                EXPECT_TRUE(column.empty());
            }
        }

        // Left as they were: the view, the shot cycle under way, the
        // crosshair, the handles, the random generator.
        EXPECT_EQ(GameState.ViewOffset, -250);
        EXPECT_EQ(GameState.ShotPhase, 3);
        EXPECT_FALSE(GameState.GunReady);
        EXPECT_EQ(GameState.CrosshairX, 40);
        EXPECT_EQ(GameState.CrosshairY, 50);
        EXPECT_TRUE(engine.TimerOf(ShotTimer).enabled);
        EXPECT_EQ(SampleSet.SndFireDie, samples.SndFireDie);
        EXPECT_EQ(HudFont, font);
        EXPECT_TRUE(drawRanges.empty());
    }
}

}  // namespace
