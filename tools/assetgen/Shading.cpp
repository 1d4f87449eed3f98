/*
 * Builds colour functions of canvas position. Each factory returns a lambda that copies its
 * parameters, since the arguments may be gone when it runs. Radii and gradient spans are divisors
 * and must not be zero.
 */
#include "Shading.h"

#include <cmath>

namespace assetgen {

Shader SphereShade(float cx, float cy, float r, const Rgba& dark, const Rgba& base,
                   const Rgba& light) {
    return [=](float x, float y) {
        float nx = (x - cx) / r, ny = (y - cy) / r;
        float nz2 = 1.0f - nx * nx - ny * ny;
        // Points beyond the radius get no depth instead of the root of a negative number, so a
        // shape may overhang its ball.
        float nz = nz2 > 0.0f ? std::sqrt(nz2) : 0.0f;
        // light from the upper left and in front
        float lambert = Clamp01(nx * -0.45f + ny * -0.55f + nz * 0.70f);
        Rgba c = Mix(dark, base, SmoothStep(0.0f, 0.6f, lambert));
        float highlight = std::pow(Clamp01(lambert), 12.0f);
        return Mix(c, light, highlight * 0.8f);
    };
}

Shader VerticalGradient(float y0, const Rgba& top, float y1, const Rgba& bottom) {
    return [=](float, float y) { return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0))); };
}

Shader RadialGradient(float cx, float cy, float r, const Rgba& inner, const Rgba& mid,
                      const Rgba& outer) {
    return [=](float x, float y) {
        float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        // Two equal halves: d = 0.25 is midway from inner to mid, d = 0.75 midway from mid to
        // outer.
        if (d < 0.5f) {
            return Mix(inner, mid, d * 2.0f);
        }
        return Mix(mid, outer, Clamp01((d - 0.5f) * 2.0f));
    };
}

}  // namespace assetgen
