// Flames, fireballs and explosions, shared by the skull and fire pictures.
#pragma once

#include <cstdint>

#include "Canvas.h"

namespace assetgen {

// A tongue of flame from a base point towards a tip, with a wavy outline.
void FlameTongue(Canvas& c, float bx, float by, float tx, float ty, float width, const Rgba& base,
                 const Rgba& tip);
// A ragged ball of fire: yellow-white core, orange body, red fringe.
void FireBall(Canvas& c, float cx, float cy, float r, float ragged, uint32_t seed);
// A puff of smoke.
void SmokePuff(Canvas& c, float cx, float cy, float r, float alpha, uint32_t seed);
// Sparks flying out from a centre.
void Sparks(Canvas& c, float cx, float cy, float r0, float r1, int count, float size,
            uint64_t seed);

}  // namespace assetgen
