// The opaque values that the engine returned at start-up. The game stores
// them and passes them back unchanged; it never looks inside. Before start-up
// (and, for the samples, whenever sound is off) every handle is 0.
#pragma once

#include <cstdint>

#include "engine/Velmorine_header.h"

struct TextureSetRecord {
    uint32_t TexSky3 = 0;        // far sky layer
    uint32_t TexSky4 = 0;        // near sky layer, drawn over the cacos
    uint32_t TexKrest = 0;       // crosshair
    uint32_t TexC = 0;           // flying caco
    uint32_t TexSh1 = 0;         // gun at rest
    uint32_t TexShoot = 0;       // firing gun, 3 frames
    uint32_t TexSkull = 0;       // flying skull, 2 frames
    uint32_t TexSkullAtack = 0;  // charging skull
    uint32_t TexHead = 0;        // player's head, 5 frames
    uint32_t TexCacoAtack = 0;   // attacking caco, 3 frames
    uint32_t TexBullet = 0;      // one round of ammunition
    uint32_t TexGameOver = 0;    // game-over picture, 7 frames
    uint32_t TexCacoDie = 0;     // caco death, 6 frames
    uint32_t TexLostDie = 0;     // skull death, 6 frames
    uint32_t TexFireDie = 0;     // fire death, 3 frames
    uint32_t TexFire = 0;        // fire
};

struct SampleSetRecord {
    uint32_t SndFire = 0;        // a shot; steps 2 to 7 of the game-over sequence
    uint32_t SndReload = 0;      // reload
    uint32_t SndRanenie = 0;     // the player is hurt
    uint32_t SndCacoDie = 0;     // a caco dies
    uint32_t SndLostDie = 0;     // a skull dies (first load of FireDie.wav)
    uint32_t SndFireDie = 0;     // a fire bursts (second load of FireDie.wav)
    uint32_t SndSkullAtack = 0;  // a skull starts its charge
    uint32_t SndCacoAtac = 0;    // a caco spits a fire
    uint32_t SndGameOver = 0;    // the game is over
};

inline constexpr int BehaviourTimerCount = 11;

extern TextureSetRecord TextureSet;
extern SampleSetRecord SampleSet;
extern uint32_t HudFont;
extern uint32_t BehaviourTimers[BehaviourTimerCount];
extern uint32_t ShotTimer;
extern uint32_t GameOverTimer;
