/*
 * Paints fire, smoke and sparks onto a canvas from simple outlines and colour functions. Flames
 * and balls are built as polygons point by point, while smoke and sparks scatter circles and
 * capsules with a seeded generator. Later paint goes over earlier paint, so the order of the calls
 * decides what stays visible.
 */
#include "FlameShapes.h"

#include <cmath>

#include "Noise.h"
#include "Shading.h"

namespace assetgen {

void FlameTongue(Canvas& c, float bx, float by, float tx, float ty, float width, const Rgba& base,
                 const Rgba& tip) {
    float dx = tx - bx, dy = ty - by;
    float len = std::sqrt(dx * dx + dy * dy);
    // The unit normal to the axis, used to push outline points sideways. Base and tip must differ,
    // since the length divides here and in the gradient.
    float nx = -dy / len, ny = dx / len;
    std::vector<std::pair<float, float>> pts;
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {  // one side up to the tip
        float t = static_cast<float>(i) / steps;
        // The sine runs from 1 at the base to 0 at the tip, so the tongue narrows to a point: a
        // width of 24 gives a half width of 12 at t = 0, about 7.8 at t = 0.5 and 0 at t = 1.
        float half = width * 0.5f * std::sin(3.14159f * (0.5f + 0.5f * t)) * (1.0f - t * 0.15f);
        float wave = std::sin(t * 7.0f) * width * 0.12f * t;
        pts.push_back({bx + dx * t + nx * (half + wave), by + dy * t + ny * (half + wave)});
    }
    for (int i = steps; i >= 0; --i) {  // and back down the other side
        float t = static_cast<float>(i) / steps;
        float half = width * 0.5f * std::sin(3.14159f * (0.5f + 0.5f * t)) * (1.0f - t * 0.15f);
        float wave = std::sin(t * 7.0f + 1.3f) * width * 0.12f * t;
        // Subtracting the wave inside a negated offset moves this side the same way as a positive
        // wave moves the other, so the tongue sways; the 1.3 phase shift keeps the two sides from
        // running parallel.
        pts.push_back({bx + dx * t - nx * (half - wave), by + dy * t - ny * (half - wave)});
    }
    // a round base
    c.Paint(Circle(bx, by, width * 0.5f), base);
    c.Paint(Polygon(pts), [=](float x, float y) {
        float t = Clamp01(((x - bx) * dx + (y - by) * dy) / (len * len));
        return Mix(base, tip, t);
    });
}

void FireBall(Canvas& c, float cx, float cy, float r, float ragged, uint32_t seed) {
    auto blob = [&](float radius, float rag, uint32_t s) {
        std::vector<std::pair<float, float>> pts;
        for (int i = 0; i < 48; ++i) {
            float a = 6.2832f * i / 48.0f;
            // The noise is sampled along a circle, so the last point meets the first without a
            // jump.
            float n = ValueNoise(std::cos(a) * 2.0f + 5.0f, std::sin(a) * 2.0f + 5.0f, s);
            float spike = (i % 2 == 0) ? 1.0f : 0.75f;
            // With rag 0.3, noise of 0 gives 0.85 of the radius; noise of 1 gives 1.15 at even
            // points and 1.075 at odd ones, which makes the edge jagged.
            float rr = radius * (1.0f - rag * 0.5f + rag * n * spike);
            pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
        }
        return Polygon(pts);
    };
    // Painted from the outside in, each layer smaller and less ragged than the one before, so that
    // the hot core ends on top.
    c.Paint(blob(r, ragged, seed),
            RadialGradient(cx, cy, r, FromHex(0xff9a20), FromHex(0xf05a10), FromHex(0xa01808)));
    c.Paint(
        blob(r * 0.72f, ragged * 0.8f, seed + 1),
        RadialGradient(cx, cy, r * 0.72f, FromHex(0xffe070), FromHex(0xffb030), FromHex(0xff8020)));
    c.Paint(
        blob(r * 0.42f, ragged * 0.5f, seed + 2),
        RadialGradient(cx, cy, r * 0.42f, FromHex(0xffffff), FromHex(0xfff8d0), FromHex(0xffe070)));
}

void SmokePuff(Canvas& c, float cx, float cy, float r, float alpha, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        // A centre lies at most 0.55 r out and a circle is at most 0.55 r wide in radius, so the
        // puff stays within 1.1 r.
        float a = rng.Range(0.0f, 6.2832f), d = r * rng.Range(0.1f, 0.55f);
        float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        float rr = r * rng.Range(0.35f, 0.55f);
        c.Paint(Circle(x, y, rr), [=](float px, float py) {
            Rgba s = SphereShade(x, y, rr, FromHex(0x2a2230), FromHex(0x5a5060), FromHex(0x9a90a0))(
                px, py);
            s.a = alpha;
            return s;
        });
    }
}

void Sparks(Canvas& c, float cx, float cy, float r0, float r1, int count, float size,
            uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float a = rng.Range(0.0f, 6.2832f);
        float d0 = r0 * rng.Range(0.8f, 1.1f), d1 = r1 * rng.Range(0.7f, 1.0f);
        float ax = cx + std::cos(a) * d0, ay = cy + std::sin(a) * d0;
        float bx = cx + std::cos(a) * d1, by = cy + std::sin(a) * d1;
        c.Paint(Capsule(ax, ay, bx, by, size * rng.Range(0.6f, 1.0f)), [=](float x, float y) {
            // The floor of 1 guards the division: with radii 60 and 88 a spark may start at 66 and
            // end at 61.6, a difference below zero.
            float t = Clamp01(std::sqrt((x - ax) * (x - ax) + (y - ay) * (y - ay)) /
                              std::max(1.0f, d1 - d0));
            return Mix(FromHex(0xff8020), FromHex(0xfff0a0), t);
        });
    }
}

}  // namespace assetgen
