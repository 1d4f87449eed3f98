/*
 * Puts the global game state, settings, tables and handles into a known condition before each
 * test, since they outlive a single test. The engine member is constructed before this
 * constructor's body runs, so the timers added here through EngineBinding land in it, and the log
 * is cleared last. The string helpers rebuild the engine's log lines, so tests can compare whole
 * calls as text.
 */
#include "tests/play/PlayFixture.h"

PlayFixture::PlayFixture() {
    GameState = GameStateRecord{};
    GameState.Health = 5;
    GameState.Ammo = 5;
    // 1 is the left end of the panorama, so a fresh view can scroll only to the right.
    GameState.ViewOffset = 1;
    GameState.GunReady = true;
    Settings = SettingsRecord{};
    for (EntityTable* table : {&CacoTable, &SkullTable, &FireTable, &DeathTable}) {
        ClearTable(*table);
    }

    // The position in this list decides the handle: the fifth entry, TexSh1, becomes 105 and the
    // sixth, TexShoot, 106. Tests refer to pictures by position, so reordering the list changes
    // what they expect.
    uint32_t* textures[] = {
        &TextureSet.TexSky3,      &TextureSet.TexSky4,       &TextureSet.TexKrest,
        &TextureSet.TexC,         &TextureSet.TexSh1,        &TextureSet.TexShoot,
        &TextureSet.TexSkull,     &TextureSet.TexSkullAtack, &TextureSet.TexHead,
        &TextureSet.TexCacoAtack, &TextureSet.TexBullet,     &TextureSet.TexGameOver,
        &TextureSet.TexCacoDie,   &TextureSet.TexLostDie,    &TextureSet.TexFireDie,
        &TextureSet.TexFire};
    int order = 1;
    for (uint32_t* texture : textures) {
        *texture = Tex(order++);
    }
    // Numbered from 1 again, in a range of their own: SndFire is 201, SndCacoDie 204 and
    // SndGameOver 209.
    uint32_t* samples[] = {
        &SampleSet.SndFire,       &SampleSet.SndReload,   &SampleSet.SndRanenie,
        &SampleSet.SndCacoDie,    &SampleSet.SndLostDie,  &SampleSet.SndFireDie,
        &SampleSet.SndSkullAtack, &SampleSet.SndCacoAtac, &SampleSet.SndGameOver};
    order = 1;
    for (uint32_t* sample : samples) {
        *sample = Snd(order++);
    }
    HudFont = Font;

    // The start-up order: eight behaviour timers, the shot timer, three more.
    auto add = [](int32_t interval) { return EngineBinding.AddTimer(interval, nullptr); };
    for (int i = 0; i < 8; ++i) {
        BehaviourTimers[i] = add(300);
    }
    // Takes the default ShootSpeed, because a derived fixture changes Settings only after this
    // constructor is done. Being created ninth, it sits between the handles of BehaviourTimers[7]
    // and BehaviourTimers[8].
    ShotTimer = add(Settings.ShootSpeed);
    for (int i = 8; i < BehaviourTimerCount; ++i) {
        BehaviourTimers[i] = add(300);
    }
    // A new timer starts enabled, while a gun at rest needs this one stopped.
    EngineBinding.DisableTimer(ShotTimer);
    GameOverTimer = 0;
    engine.ClearCalls();
}

// Sprite(106, 0, 330, 119, 150, 3, 1) gives "DrawSprite2D_Simple(106, 0, 330, 119, 150, 3, 1, 1,
// 0, 0)": the 1 after across and the last 0 are fixed.
std::string PlayFixture::Sprite(uint32_t texture, int x, int y, int width, int height, int across,
                                int frame, int mirror) {
    return "DrawSprite2D_Simple(" + std::to_string(texture) + ", " + std::to_string(x) + ", " +
           std::to_string(y) + ", " + std::to_string(width) + ", " + std::to_string(height) + ", " +
           std::to_string(across) + ", 1, " + std::to_string(frame) + ", " +
           std::to_string(mirror) + ", 0)";
}

std::string PlayFixture::Texture(uint32_t texture, int x, int y, int width, int height) {
    return "DrawTexture2D_Simple(" + std::to_string(texture) + ", " + std::to_string(x) + ", " +
           std::to_string(y) + ", " + std::to_string(width) + ", " + std::to_string(height) +
           ", 0, 0)";
}

// The scale comes as finished text and goes in unchanged, so the caller must write it exactly as
// the log does.
std::string PlayFixture::Text(int x, int y, const std::string& text, const char* scale) {
    return "DrawText2D(" + std::to_string(Font) + ", " + std::to_string(x) + ", " +
           std::to_string(y) + ", \"" + text + "\", 16711680, 255, " + scale + ")";
}

std::string PlayFixture::PlaySample(uint32_t sample) {
    return "PlaySample(" + std::to_string(sample) + ")";
}

// Fits calls whose sole argument is the handle; SetTimerInterval takes two and has to be written
// out.
std::string PlayFixture::TimerCall(const char* name, uint32_t timer) {
    return std::string(name) + "(" + std::to_string(timer) + ")";
}
