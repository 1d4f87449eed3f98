// The shot, its hit test, and the gun's firing cycle.
#pragma once

#include <cstdint>

// A rectangle of a hit test in screen pixels: from X up to but not including
// X + Width, from Y up to but not including Y + Height.
struct HitRect {
    int32_t X;
    int32_t Y;
    int32_t Width;
    int32_t Height;
};

// True when the rectangles overlap; rectangles that only share an edge do not.
bool RectOverlaps(HitRect a, HitRect b);

void FireShot();       // spends one round and hits the first target under the crosshair
void StepShotCycle();  // handler of ShotTimer: one phase of the gun's animation
