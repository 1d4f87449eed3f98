#include "world/GameStart.h"

#include "platform/Platform.h"
#include "world/Attacks.h"
#include "world/DataFiles.h"
#include "world/DeathAnimations.h"
#include "world/EntityTable.h"
#include "world/GameState.h"
#include "world/Handles.h"
#include "world/Random.h"
#include "world/Settings.h"
#include "world/Spawning.h"

EngineProcedure ShotCycleHandler = nullptr;

namespace {

// The far sky is opaque; every other picture leaves its pure blue undrawn.
constexpr int32_t NoTransparency = -1;
constexpr int32_t TransparentBlue = 0xFF0000;

void LoadFont() {
    HudFont = EngineBinding.LoadFontFromFile(DataFiles::Font);
}

void LoadTextures() {
    auto load = [](const char* file, int32_t transparent) {
        return EngineBinding.LoadTextureFromFile(file, 0, transparent);
    };
    TextureSet.TexSky3 = load(DataFiles::TexSky3, NoTransparency);
    TextureSet.TexSky4 = load(DataFiles::TexSky4, TransparentBlue);
    TextureSet.TexKrest = load(DataFiles::TexKrest, TransparentBlue);
    TextureSet.TexC = load(DataFiles::TexC, TransparentBlue);
    TextureSet.TexSh1 = load(DataFiles::TexSh1, TransparentBlue);
    TextureSet.TexShoot = load(DataFiles::TexShoot, TransparentBlue);
    TextureSet.TexSkull = load(DataFiles::TexSkull, TransparentBlue);
    TextureSet.TexSkullAtack = load(DataFiles::TexSkullAtack, TransparentBlue);
    TextureSet.TexHead = load(DataFiles::TexHead, TransparentBlue);
    TextureSet.TexCacoAtack = load(DataFiles::TexCacoAtack, TransparentBlue);
    TextureSet.TexBullet = load(DataFiles::TexBullet, TransparentBlue);
    TextureSet.TexGameOver = load(DataFiles::TexGameOver, TransparentBlue);
    TextureSet.TexCacoDie = load(DataFiles::TexCacoDie, TransparentBlue);
    TextureSet.TexLostDie = load(DataFiles::TexLostDie, TransparentBlue);
    TextureSet.TexFireDie = load(DataFiles::TexFireDie, TransparentBlue);
    TextureSet.TexFire = load(DataFiles::TexFire, TransparentBlue);
}

// The tables exist from program start; creating them means starting them
// empty: fires, death rows, cacos, skulls.
void CreateTables() {
    ClearTable(FireTable);
    ClearTable(DeathTable);
    ClearTable(CacoTable);
    ClearTable(SkullTable);
}

// The shot timer is made between the caco attack starts and the fire growth,
// so it is the ninth of the twelve. The order matters: timers that fall due
// together are called in the order they were made.
void CreateTimers() {
    auto add = [](int32_t interval, EngineProcedure handler) {
        return EngineBinding.AddTimer(interval, handler);
    };
    BehaviourTimers[0] = add(Settings.CacoTimerSpeed, MoveEnemies);
    BehaviourTimers[1] = add(Settings.CacoTime, SpawnCaco);
    BehaviourTimers[2] = add(Settings.LostTime, SpawnSkull);
    BehaviourTimers[3] = add(Settings.SkullAnimtaionSpeed, ToggleSkullAnim);
    BehaviourTimers[4] = add(Settings.SkullAtackSpeed, StepSkullCharge);
    BehaviourTimers[5] = add(Settings.SkullNewAtackSpeed, StartSkullAttack);
    BehaviourTimers[6] = add(Settings.CacoAtackSpeed, StepCacoAttack);
    BehaviourTimers[7] = add(Settings.CacoNewAtackSpeed, StartCacoAttack);
    ShotTimer = add(Settings.ShootSpeed, ShotCycleHandler);
    BehaviourTimers[8] = add(Settings.FireMoveSpeed, GrowFires);
    BehaviourTimers[9] = add(Settings.DethTime, StepDeathFrames);
    BehaviourTimers[10] = add(Settings.DethTimeMove, StepDeathFall);
}

void StartMusic() {
    EngineBinding.PlayMusic(DataFiles::Music, 1);
}

}  // namespace

void LoadSamples() {
    auto load = [](const char* file) { return EngineBinding.LoadSample(file, 0, 0); };
    SampleSet.SndFire = load(DataFiles::SndFire);
    SampleSet.SndReload = load(DataFiles::SndReload);
    SampleSet.SndRanenie = load(DataFiles::SndRanenie);
    SampleSet.SndCacoDie = load(DataFiles::SndCacoDie);
    SampleSet.SndLostDie = load(DataFiles::SndLostDie);
    SampleSet.SndFireDie = load(DataFiles::SndFireDie);
    SampleSet.SndSkullAtack = load(DataFiles::SndSkullAtack);
    SampleSet.SndCacoAtac = load(DataFiles::SndCacoAtac);
    SampleSet.SndGameOver = load(DataFiles::SndGameOver);
}

void InitHook() {
    GameState.Score = 0;
    GameState.GameOverStep = 0;
    GameState.Health = 5;
    GameState.Ammo = 5;
    GameState.ViewOffset = 1;  // 1, not 0: screen x 0 shows world X -1 at first

    // Without sound there is no sound system at all, and no music at start.
    if (Settings.sound) {
        EngineBinding.DirectSoundInit();
        LoadSamples();
        if (Settings.Music) {
            StartMusic();
        }
    }

    LoadFont();
    LoadTextures();
    CreateTables();
    CreateTimers();
    EngineBinding.DisableTimer(ShotTimer);  // runs only while a shot cycles
    GameState.GunReady = true;
    SeedRandom(platform::HighResolutionCount());
}

void RestartGame() {
    GameState.GameOverStep = 0;
    GameState.Health = 5;
    GameState.Ammo = 5;
    GameState.Score = 0;

    // Music follows its own switch here, whatever sound says.
    if (Settings.Music) {
        StartMusic();
    }

    // Every column of every table ends up empty; in what order they are
    // emptied shows nowhere.
    ClearTable(CacoTable);
    ClearTable(SkullTable);
    ClearTable(FireTable);
    ClearTable(DeathTable);

    for (uint32_t timer : BehaviourTimers) {
        EngineBinding.EnableTimer(timer);
    }
}
