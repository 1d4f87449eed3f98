/*
 * Checks what the drawing code asks of the engine by comparing recorded call texts, in order, with
 * expected ones. Tests fill the game state and entity tables, run the whole DrawHook or single
 * drawing functions, then read engine.calls. That record grows until ClearCalls, so loops that
 * draw repeatedly clear it before each case. The whole-frame tests fix the order of the layers,
 * and the others fix positions, sizes, picture frames and mirroring at the edges of their ranges.
 */
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "play/Drawing.h"
#include "tests/play/PlayFixture.h"

namespace {

// The texts in code page 1251: "Очки:" and "Начать сначала? [Y/N]".
const std::string ScoreLabel = "\xCE\xF7\xEA\xE8:";
const std::string Prompt = "\xCD\xE0\xF7\xE0\xF2\xFC \xF1\xED\xE0\xF7\xE0\xEB\xE0? [Y/N]";

// Textures by their order of loading at start-up.
constexpr int Sky3 = 1, Sky4 = 2, Krest = 3, C = 4, Sh1 = 5, Shoot = 6, Skull = 7, SkullAtack = 8,
              Head = 9, CacoAtack = 10, Bullet = 11, GameOver = 12, CacoDie = 13, LostDie = 14,
              FireDie = 15, Fire = 16;

class DrawHookTest : public PlayFixture {
  protected:
    // Clears the record first, so the result holds one frame only. The calls also stay in
    // engine.calls, which lets a test ignore the result and pick out sprites with SpritesOf.
    std::vector<std::string> Frame() {
        engine.ClearCalls();
        DrawHook();
        return engine.calls;
    }
    std::vector<std::string> SpritesOf(int texture) {
        std::vector<std::string> found;
        for (const std::string& call : engine.calls) {
            // The comma after the texture number keeps 1 from also matching 10 or 16; position 0
            // makes rfind a plain prefix test.
            if (call.rfind("DrawSprite2D_Simple(" + std::to_string(Tex(texture)) + ",", 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }
};

// Relies on the fixture's starting state for all but the crosshair: five health points shown as
// 100, five rounds, score 0 and a view offset of 1, which is where both skies begin. The gun takes
// only its x from the crosshair; its y stays 420, so its 60 pixels end at 480.
TEST_F(DrawHookTest, FirstFrameShowsSkiesStatusScoreGunAndCrosshair) {
    GameState.CrosshairX = 300;
    GameState.CrosshairY = 200;
    const std::vector<std::string> expected = {
        "Begin2D()",
        Texture(Tex(Sky3), 1, 1, 1024, 480),
        Texture(Tex(Sky4), 1, 1, 1024, 480),
        Sprite(Tex(Head), 1, 416, 48, 64, 5, 5),
        Text(72, 426, "100", "3"),
        Sprite(Tex(Bullet), 510, 399, 24, 80, 1, 1),
        Sprite(Tex(Bullet), 536, 399, 24, 80, 1, 1),
        Sprite(Tex(Bullet), 562, 399, 24, 80, 1, 1),
        Sprite(Tex(Bullet), 588, 399, 24, 80, 1, 1),
        Sprite(Tex(Bullet), 614, 399, 24, 80, 1, 1),
        Text(4, 5, ScoreLabel + "0", "1.5"),
        Sprite(Tex(Sh1), 300, 420, 78, 60, 1, 1),
        Sprite(Tex(Krest), 300, 200, 16, 16, 1, 1),
        "End2D()",
    };
    EXPECT_EQ(Frame(), expected);
}

// One of every thing on screen, then the frame in the play view (step 0) and
// at the game-over steps: the same layers, and at the end either the death
// animations, gun and crosshair, or the game-over picture and the prompt.
TEST_F(DrawHookTest, PlayAndGameOverFramesStackInTheirOrder) {
    // The offset is added to world x: the caco at 500 appears at 400, the skull at -40 at -140,
    // the fire at 532 at 432 and the death animation at 700 at 600. The skies start at the offset
    // itself, while the status bar, score and game-over picture stay put.
    GameState.ViewOffset = -100;
    GameState.Ammo = 2;
    GameState.Score = 600;
    GameState.CrosshairX = 40;
    GameState.CrosshairY = 50;
    AppendRow(CacoTable, {500, 320, 3, 3});
    AppendRow(SkullTable, {-40, 90, 1, 2});
    AppendRow(FireTable, {532, 352, 6});
    AppendRow(DeathTable, {700, 200, 1, 2, 7, 0});

    struct Case {
        int step;
        int health;
        std::vector<std::string> tail;
    };
    // The picture's frame follows the step up to 7 and stays there, as steps 7 and 8 show; by step
    // 12 the prompt has joined it. Health is 0 in the game-over cases, so the head must fall back
    // to frame 1.
    const std::vector<Case> cases = {
        {0,
         3,
         {Sprite(Tex(CacoDie), 600, 200, 73, 78, 6, 2), Text(4, 5, ScoreLabel + "600", "1.5"),
          Sprite(Tex(Sh1), 40, 420, 78, 60, 1, 1), Sprite(Tex(Krest), 40, 50, 16, 16, 1, 1)}},
        {1,
         0,
         {Text(4, 5, ScoreLabel + "600", "1.5"), Sprite(Tex(GameOver), 220, 180, 200, 120, 7, 1)}},
        {7,
         0,
         {Text(4, 5, ScoreLabel + "600", "1.5"), Sprite(Tex(GameOver), 220, 180, 200, 120, 7, 7)}},
        {8,
         0,
         {Text(4, 5, ScoreLabel + "600", "1.5"), Sprite(Tex(GameOver), 220, 180, 200, 120, 7, 7)}},
        {12,
         0,
         {Text(4, 5, ScoreLabel + "600", "1.5"), Sprite(Tex(GameOver), 220, 180, 200, 120, 7, 7),
          Text(140, 400, Prompt, "2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("GameOverStep " + std::to_string(c.step));
        GameState.GameOverStep = c.step;
        GameState.Health = c.health;
        GameState.GunReady = true;
        // The part shared by every step. Cacos come between the two skies, so Sky4 is drawn over
        // them, while skulls come after both. The fire's side is 16 plus its third cell: 16 + 6 =
        // 22.
        std::vector<std::string> expected = {
            "Begin2D()",
            Texture(Tex(Sky3), -100, 1, 1024, 480),
            Sprite(Tex(C), 400, 320, 64, 64, 1, 1, 1),
            Texture(Tex(Sky4), -100, 1, 1024, 480),
            Sprite(Tex(Skull), -140, 90, 32, 54, 2, 2),
            Sprite(Tex(Head), 1, 416, 48, 64, 5, c.health >= 1 ? c.health : 1),
            Text(72, 426, std::to_string(c.health * 20), "3"),
            Sprite(Tex(Bullet), 588, 399, 24, 80, 1, 1),
            Sprite(Tex(Bullet), 614, 399, 24, 80, 1, 1),
            Sprite(Tex(Fire), 432, 352, 22, 22, 1, 1),
        };
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        expected.push_back("End2D()");
        EXPECT_EQ(Frame(), expected);
        EXPECT_EQ(RowCount(DeathTable), 1);  // hidden, not removed
    }
}

TEST_F(DrawHookTest, FiringGunFollowsTheShotPhase) {
    GameState.GunReady = false;
    GameState.CrosshairX = 77;
    // Pairs of shot phase and expected frame. Phases 4 and 5 run back through frames 2 and 1, so
    // the gun rises and settles again; phases outside 1 to 5 pass through unchanged, even where
    // the picture has no such frame.
    const int frames[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 1}, {0, 0}, {6, 6}, {9, 9}};
    for (const auto& [phase, frame] : frames) {
        GameState.ShotPhase = phase;
        Frame();
        EXPECT_EQ(SpritesOf(Shoot),
                  std::vector<std::string>{Sprite(Tex(Shoot), 77, 330, 119, 150, 3, frame)})
            << "ShotPhase " << phase;
        // The firing picture replaces the resting gun; showing both would draw two guns at one x.
        EXPECT_TRUE(SpritesOf(Sh1).empty());
    }
}

TEST_F(DrawHookTest, EnemiesFacingLeftAreMirroredAndAttackersHaveTheirOwnPictures) {
    GameState.ViewOffset = 0;
    struct Case {
        int mode;
        std::string caco;
        std::string skull;
    };
    // The last argument of Sprite is the mirror flag. Modes 0 and 2 leave it at 0 and modes 3 to 5
    // set it, for both kinds of enemy. Mode 10 changes texture and size instead, and is not
    // mirrored.
    const std::vector<Case> cases = {
        {0, Sprite(Tex(C), 10, 20, 64, 64, 1, 1, 0), Sprite(Tex(Skull), 10, 20, 32, 54, 2, 1, 0)},
        {2, Sprite(Tex(C), 10, 20, 64, 64, 1, 1, 0), Sprite(Tex(Skull), 10, 20, 32, 54, 2, 1, 0)},
        {3, Sprite(Tex(C), 10, 20, 64, 64, 1, 1, 1), Sprite(Tex(Skull), 10, 20, 32, 54, 2, 1, 1)},
        {4, Sprite(Tex(C), 10, 20, 64, 64, 1, 1, 1), Sprite(Tex(Skull), 10, 20, 32, 54, 2, 1, 1)},
        {5, Sprite(Tex(C), 10, 20, 64, 64, 1, 1, 1), Sprite(Tex(Skull), 10, 20, 32, 54, 2, 1, 1)},
        // Attacking: Anim 1 makes the charging skull 45 square; the caco shows
        // its AttackFrame, 72 high.
        {10, Sprite(Tex(CacoAtack), 10, 20, 64, 72, 3, 1, 0),
         Sprite(Tex(SkullAtack), 10, 20, 45, 45, 1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Mode " + std::to_string(c.mode));
        // Both tables are emptied for each case, or enemies of earlier modes would be drawn again
        // and add calls.
        ClearTable(CacoTable);
        ClearTable(SkullTable);
        AppendRow(CacoTable, {10, 20, c.mode, 1});
        AppendRow(SkullTable, {10, 20, c.mode, 1});
        engine.ClearCalls();
        DrawCacos();
        DrawSkulls();
        EXPECT_EQ(engine.calls, (std::vector<std::string>{c.caco, c.skull}));
    }
}

// A charging skull is a square of 44 plus Anim: 0 gives 44 and 38 gives 82. In flight the same
// cell picks the picture frame, and the size stays 32 by 54.
TEST_F(DrawHookTest, ChargingSkullGrowsFrom44AndFlyingSkullShowsItsAnimFrame) {
    GameState.ViewOffset = 5;
    AppendRow(SkullTable, {0, 0, 10, 0});
    AppendRow(SkullTable, {0, 0, 10, 38});
    AppendRow(SkullTable, {0, 0, 1, 2});
    DrawSkulls();
    EXPECT_EQ(engine.calls, (std::vector<std::string>{
                                Sprite(Tex(SkullAtack), 5, 0, 44, 44, 1, 1),
                                Sprite(Tex(SkullAtack), 5, 0, 82, 82, 1, 1),
                                Sprite(Tex(Skull), 5, 0, 32, 54, 2, 2),
                            }));
}

// Screen x is a 32-bit sum: at the far end of the integers it wraps round.
TEST_F(DrawHookTest, ScreenXWrapsAroundWithTheView) {
    // The caco's sum is -2^32 + 101, which wraps to 101. The skull's is INT32_MIN - 59, one step
    // past the bottom being INT32_MAX, so it lands on INT32_MAX - 58.
    GameState.ViewOffset = INT32_MIN + 1;
    AppendRow(CacoTable, {INT32_MIN + 100, 20, 0, 0});
    AppendRow(SkullTable, {-60, 30, 1, 1});
    DrawCacos();
    DrawSkulls();
    EXPECT_EQ(engine.calls, (std::vector<std::string>{
                                Sprite(Tex(C), 101, 20, 64, 64, 1, 1),
                                Sprite(Tex(Skull), INT32_MAX - 58, 30, 32, 54, 2, 1),
                            }));
}

TEST_F(DrawHookTest, DeathSpritesBySizeOfKindAndExtra) {
    GameState.ViewOffset = -10;
    struct Case {
        int kind;
        int extra;
        int frame;
        std::vector<std::string> drawn;
    };
    // Extra is added to both sides for kinds 2 and 3: 114 by 102 with 10 becomes 124 by 112, and
    // 53 by 50 with 40 becomes 93 by 90. Kinds 0 and 4, just outside the known range, must draw
    // nothing rather than borrow a picture.
    const std::vector<Case> cases = {
        {1, 0, 4, {Sprite(Tex(CacoDie), 90, 60, 73, 78, 6, 4)}},
        {2, 0, 1, {Sprite(Tex(LostDie), 90, 60, 114, 102, 6, 1)}},
        {2, 10, 5, {Sprite(Tex(LostDie), 90, 60, 124, 112, 6, 5)}},
        {3, 0, 1, {Sprite(Tex(FireDie), 90, 60, 53, 50, 3, 1)}},
        {3, 40, 3, {Sprite(Tex(FireDie), 90, 60, 93, 90, 3, 3)}},
        {0, 0, 1, {}},
        {4, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Kind " + std::to_string(c.kind) + " Extra " + std::to_string(c.extra));
        ClearTable(DeathTable);
        AppendRow(DeathTable, {100, 60, c.kind, c.frame, 99, c.extra});
        engine.ClearCalls();
        DrawDeathAnimations();
        EXPECT_EQ(engine.calls, c.drawn);
    }
}

TEST_F(DrawHookTest, OneBulletPerRoundRightAligned) {
    struct Case {
        int ammo;
        std::vector<int> xs;  // the bullets from left to right, 26 pixels apart
    };
    // The last bullet is always at 614 and further rounds extend the row to the left, so three
    // rounds start at 614 - 2 * 26 = 562. Zero and negative counts draw nothing.
    const std::vector<Case> cases = {
        {-1, {}}, {0, {}}, {1, {614}}, {3, {562, 588, 614}}, {5, {510, 536, 562, 588, 614}},
    };
    for (const Case& c : cases) {
        GameState.Ammo = c.ammo;
        engine.ClearCalls();
        DrawAmmo();
        std::vector<std::string> expected;
        for (int x : c.xs) {
            expected.push_back(Sprite(Tex(Bullet), x, 399, 24, 80, 1, 1));
        }
        EXPECT_EQ(engine.calls, expected) << "Ammo " << c.ammo;
    }
}

TEST_F(DrawHookTest, HeadAndHealthNumberOutsideTheUsualRange) {
    struct Case {
        int health;
        int frame;
        std::string number;
    };
    // The number is health times 20, and the head's frame is health with a floor of 1 but no
    // ceiling. INT32_MAX * 20 is 10 * 2^32 - 20, which wraps to -20.
    const std::vector<Case> cases = {
        {5, 5, "100"},
        {1, 1, "20"},
        {0, 1, "0"},
        {-2, 1, "-40"},
        // Far out of range the number wraps like every game integer.
        {INT32_MAX, INT32_MAX, "-20"},
    };
    for (const Case& c : cases) {
        GameState.Health = c.health;
        engine.ClearCalls();
        DrawHead();
        DrawHealth();
        EXPECT_EQ(engine.calls,
                  (std::vector<std::string>{Sprite(Tex(Head), 1, 416, 48, 64, 5, c.frame),
                                            Text(72, 426, c.number, "3")}))
            << "Health " << c.health;
    }
}

TEST_F(DrawHookTest, ScoreFollowsItsLabelWithoutASpace) {
    // A negative score keeps its minus sign directly after the label.
    for (int score : {0, 1200, -300}) {
        GameState.Score = score;
        engine.ClearCalls();
        DrawScore();
        EXPECT_EQ(engine.calls,
                  std::vector<std::string>{Text(4, 5, ScoreLabel + std::to_string(score), "1.5")});
    }
}

}  // namespace
