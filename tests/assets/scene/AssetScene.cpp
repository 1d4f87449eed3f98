// asset_scene: loads every data file of the game through the engine library
// and draws test scenes with all of them, for headless captures.
//
//   asset_scene ENGINE_LIBRARY [--also-missing]
//
// Run in the game folder. Frame 2 is the game's screen with every picture
// and both texts; frames 3 to 5 show every frame of every strip at the size
// the game draws it. With --also-missing it also asks for a file that does
// not exist, so that a test can see the engine report it.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "interface/EngineCodes.h"
#include "interface/EngineInterface.h"

namespace {

// Every operation of the interface.
struct Engine {
#define SCENE_MEMBER(result, name, parameters, arguments) result(*name) parameters = nullptr;
#define SCENE_NO_MEMBER(name)
    VELMORINE_ENTRY_POINTS(SCENE_MEMBER, SCENE_NO_MEMBER)
#undef SCENE_MEMBER
} engine;

bool alsoMissing = false;
int frame = 0;

enum Tex {
    kSky3,
    kSky4,
    kKrest,
    kC,
    kSh1,
    kShoot,
    kSkull,
    kSkullAtack,
    kHead,
    kCacoAtack,
    kBullet,
    kGameOver,
    kCacoDie,
    kLostDie,
    kFireDie,
    kFire,
    kTextureCount
};
const char* const kTextureFiles[kTextureCount] = {
    "data/sky3.bmp",    "data/sky4.bmp",      "data/krest.bmp",   "data/c.bmp",
    "data/sh1.bmp",     "data/shoot.bmp",     "data/skull.bmp",   "data/skullAtack.bmp",
    "data/head.bmp",    "data/CacoAtack.bmp", "data/bullet.bmp",  "data/GameOver.bmp",
    "data/CacoDie.bmp", "data/LostDie.bmp",   "data/FireDie.bmp", "data/Fire.bmp"};
uint32_t textures[kTextureCount];
uint32_t font = 0;

constexpr uint32_t kBlue = 0xFF0000;           // 0x00BBGGRR, the colour of every text of the game
const char kScore[] = "\xCE\xF7\xEA\xE8:123";  // Очки:123
const char kPrompt[] =
    "\xCD\xE0\xF7\xE0\xF2\xFC \xF1\xED\xE0\xF7\xE0\xEB\xE0? [Y/N]";  // Начать сначала? [Y/N]

void Init() {
    engine.DirectSoundInit();
    for (const char* f :
         {"data/sound/fire.wav", "data/sound/reload.wav", "data/sound/ranenie.wav",
          "data/sound/CACODIE.wav", "data/sound/FireDie.wav", "data/sound/FireDie.wav",
          "data/sound/SKULLATACK.wav", "data/sound/CACOATAC.wav", "data/sound/GAMEOVER.wav"}) {
        engine.PlaySample(engine.LoadSample(f, 0, 0));
    }
    engine.PlayMusic("data/sound/music.mid", 1);
    font = engine.LoadFontFromFile("data/font.dft");
    for (int i = 0; i < kTextureCount; ++i) {
        textures[i] = engine.LoadTextureFromFile(kTextureFiles[i], 0, i == kSky3 ? -1 : 0xFF0000);
    }
    if (alsoMissing) {
        engine.LoadTextureFromFile("data/no-such-picture.bmp", 0, 0xFF0000);
    }
}

void Sprite(Tex t, int x, int y, int w, int h, int frames, int frameNo, bool mirror = false) {
    engine.DrawSprite2D_Simple(textures[t], x, y, w, h, frames, 1, frameNo, mirror ? 1 : 0, 0);
}

void Skies() {
    engine.DrawTexture2D_Simple(textures[kSky3], -192, 1, 1024, 480, 0, 0);
}

// The game's screen, in the game's stacking order, with one of everything.
void GameScene() {
    Skies();
    Sprite(kC, 60, 200, 64, 64, 1, 1);
    Sprite(kC, 330, 300, 64, 64, 1, 1, true);  // half behind the skyline
    Sprite(kCacoAtack, 140, 110, 64, 72, 3, 3);
    engine.DrawTexture2D_Simple(textures[kSky4], -192, 1, 1024, 480, 0, 0);
    Sprite(kSkull, 440, 50, 32, 54, 2, 1);
    Sprite(kSkull, 480, 50, 32, 54, 2, 2, true);
    Sprite(kSkullAtack, 540, 40, 72, 72, 1, 1);
    Sprite(kHead, 1, 416, 48, 64, 5, 5);
    engine.DrawText2D(font, 72, 426, "100", kBlue, 255, 3.0);
    for (int n = 5; n >= 1; --n) {
        Sprite(kBullet, 640 - n * 26, 399, 24, 80, 1, 1);
    }
    Sprite(kFire, 40, 100, 40, 40, 1, 1);
    Sprite(kCacoDie, 320, 60, 73, 78, 6, 6);
    Sprite(kLostDie, 440, 150, 124, 112, 6, 3);
    Sprite(kFireDie, 560, 260, 73, 70, 3, 1);
    engine.DrawText2D(font, 4, 5, kScore, kBlue, 255, 1.5);
    Sprite(kGameOver, 220, 180, 200, 120, 7, 7);
    engine.DrawText2D(font, 140, 400, kPrompt, kBlue, 255, 2.0);
    Sprite(kSh1, 160, 420, 78, 60, 1, 1);
    Sprite(kShoot, 430, 330, 119, 150, 3, 2);
    Sprite(kKrest, 430, 310, 16, 16, 1, 1);
}

// Every frame of every strip at its on-screen size, laid out in rows over
// the far sky; `sheet` picks which of the pages to draw.
void ContactSheet(int sheet) {
    struct Item {
        Tex tex;
        int frames, w, h;
    };
    const Item items[] = {
        {kHead, 5, 48, 64},      {kSkull, 2, 32, 54},      {kC, 1, 64, 64},
        {kCacoAtack, 3, 64, 72}, {kSkullAtack, 1, 84, 84}, {kFire, 1, 56, 56},
        {kBullet, 1, 24, 80},    {kKrest, 1, 16, 16},      {kSh1, 1, 78, 60},
        {kFireDie, 3, 73, 70},   {kCacoDie, 6, 73, 78},    {kLostDie, 6, 114, 102},
        {kShoot, 3, 119, 150},   {kGameOver, 7, 200, 120}};
    Skies();
    int page = 0, x = 6, y = 6, rowHeight = 0;
    for (const Item& item : items) {
        for (int f = 1; f <= item.frames; ++f) {
            if (x + item.w > 634) {
                x = 6;
                y += rowHeight + 6;
                rowHeight = 0;
            }
            if (y + item.h > 474) {
                ++page;
                x = 6;
                y = 6;
                rowHeight = 0;
            }
            if (page == sheet) {
                Sprite(item.tex, x, y, item.w, item.h, item.frames, f);
            }
            x += item.w + 6;
            rowHeight = item.h > rowHeight ? item.h : rowHeight;
        }
    }
}

void Draw() {
    ++frame;
    engine.Begin2D();
    if (frame <= 2) {
        GameScene();
    } else {
        ContactSheet(frame - 3);
    }
    engine.End2D();
}

void Process() {}

template <typename F>
bool Bind(void* lib, F& slot, const char* name) {
    slot = reinterpret_cast<F>(dlsym(lib, name));
    if (slot == nullptr) {
        std::fprintf(stderr, "asset_scene: the engine lacks %s\n", name);
    }
    return slot != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: asset_scene ENGINE_LIBRARY [--also-missing]\n");
        return 2;
    }
    alsoMissing = argc > 2 && std::strcmp(argv[2], "--also-missing") == 0;
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        std::fprintf(stderr, "asset_scene: %s\n", dlerror());
        return 1;
    }
    bool ok = true;
#define SCENE_BIND(result, name, parameters, arguments) ok = Bind(lib, engine.name, #name) && ok;
    VELMORINE_ENTRY_POINTS(SCENE_BIND, SCENE_NO_MEMBER)
#undef SCENE_BIND
    if (!ok) {
        return 1;
    }
    engine.RegProcedure(ProcedureSlot::Draw, Draw);
    engine.RegProcedure(ProcedureSlot::Process, Process);
    engine.RegProcedure(ProcedureSlot::StartUp, Init);
    engine.PleaseNoLogo();
    engine.SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1);
    // The library stays loaded to the end: the process ends here anyway.
    const bool ran = engine.StartEngine() != 0;
    return ran ? 0 : 1;
}
