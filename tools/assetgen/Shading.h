// Shaders shared by the pictures: lit spheres, gradients, glows.
#pragma once

#include "Canvas.h"

namespace assetgen {

// A ball lit from the upper left: dark at the far rim, a soft highlight.
Shader SphereShade(float cx, float cy, float r, const Rgba& dark, const Rgba& base,
                   const Rgba& light);
// A vertical gradient between two rows.
Shader VerticalGradient(float y0, const Rgba& top, float y1, const Rgba& bottom);
// A radial gradient from the centre to a radius, colour stops at 0, mid and 1.
Shader RadialGradient(float cx, float cy, float r, const Rgba& inner, const Rgba& mid,
                      const Rgba& outer);

// Draws with `draw` on a fresh canvas, rims it in `edge` and flattens it onto
// key blue.
template <typename Draw>
Picture KeyedSprite(int width, int height, float outline, const Rgba& edge, Draw draw) {
    Canvas c(width, height);
    draw(c);
    if (outline > 0.0f) {
        c.Outline(outline, edge);
    }
    return FlattenKeyed(c, edge);
}

}  // namespace assetgen
