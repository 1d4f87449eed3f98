// The caco: a round, floating, one-eyed creature; its attack and its death.
#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Pictures.h"
#include "Shading.h"

namespace assetgen {

namespace {

// The hide is a toad green: no colour of the evening sky is near it, so a
// caco stands out from the dark top of the sky as well as from the glow
// at the horizon (the eye is the sky's complement the other way: red).
const Rgba kEdge = FromHex(0x0c1a08);
const Rgba kSkinDark = FromHex(0x1e4a16), kSkin = FromHex(0x56b032), kSkinLight = FromHex(0xe0ffa8);
const Rgba kWingTop = FromHex(0x3e8a26), kWingBottom = FromHex(0x15360e);
const Rgba kFreckle = FromHex(0x2e6e1e, 0.8f), kSocket = FromHex(0x0e2a0a);
const Rgba kDeadEye = FromHex(0x2a5a20);
const Rgba kIrisLight = FromHex(0xffe27a), kIris = FromHex(0xff5a1c), kIrisDark = FromHex(0x7a1206);
const Rgba kHorn = FromHex(0xe8dcb4), kHornDark = FromHex(0x8a7a58);
const Rgba kMouth = FromHex(0x4a0816), kTooth = FromHex(0xf4eee0);

struct CacoPose {
    float cx, cy, r;  // body
    float squash;     // 1 round, < 1 flattened
    float mouthOpen;  // 0 closed grin .. 1 wide open
    float lid;        // 0 wide eye .. 1 shut
    bool dead;        // crossed-out eye, tongue out
    float flash;      // 0 .. 1 white hit flash
    bool wings = true;
};

void Wing(Canvas& c, float cx, float cy, float r, float side, float droop) {
    float bx = cx + side * r * 0.82f, by = cy - r * 0.1f;
    std::vector<std::pair<float, float>> pts = {
        {bx, by - r * 0.30f},
        {bx + side * r * 0.55f, by - r * (0.55f - droop)},
        {bx + side * r * 0.40f, by - r * (0.15f - droop)},
        {bx + side * r * 0.52f, by + r * (0.05f + droop)},
        {bx + side * r * 0.28f, by + r * (0.12f + droop * 0.5f)},
        {bx, by + r * 0.25f}};
    c.Paint(Polygon(pts), VerticalGradient(by - r * 0.5f, kWingTop, by + r * 0.3f, kWingBottom));
}

void Horn(Canvas& c, float cx, float cy, float r, float side) {
    float bx = cx + side * r * 0.45f, by = cy - r * 0.80f;
    std::vector<std::pair<float, float>> pts = {{bx - side * r * 0.16f, by + r * 0.12f},
                                                {bx + side * r * 0.02f, by - r * 0.30f},
                                                {bx + side * r * 0.20f, by - r * 0.42f},
                                                {bx + side * r * 0.14f, by - r * 0.22f},
                                                {bx + side * r * 0.18f, by + r * 0.10f}};
    c.Paint(Polygon(pts), VerticalGradient(by - r * 0.4f, kHorn, by + r * 0.1f, kHornDark));
}

void DrawCaco(Canvas& c, const CacoPose& p) {
    const float r = p.r, cx = p.cx, cy = p.cy;
    const float ry = r * p.squash;
    if (p.wings) {
        Wing(c, cx, cy, r, -1.0f, p.dead ? 0.35f : 0.0f);
        Wing(c, cx, cy, r, 1.0f, p.dead ? 0.35f : 0.0f);
    }
    if (!p.dead) {
        Horn(c, cx, cy, r, -1.0f);
        Horn(c, cx, cy, r, 1.0f);
    }
    Shape body = Ellipse(cx, cy, r, ry);
    c.Paint(body, SphereShade(cx, cy, r, kSkinDark, kSkin, kSkinLight));
    // darker freckles on the hide
    Rng rng(77);
    for (int i = 0; i < 9; ++i) {
        float a = rng.Range(-2.6f, -0.5f), d = rng.Range(0.55f, 0.85f);
        c.PaintInside(Circle(cx + std::cos(a) * r * d, cy + std::sin(a) * ry * d,
                             r * rng.Range(0.05f, 0.09f)),
                      Solid(kFreckle));
    }
    // the one eye, looking the way it floats (to the right)
    const float ex = cx + r * 0.16f, ey = cy - ry * 0.22f, er = r * 0.34f;
    if (p.dead) {
        c.PaintInside(Ellipse(ex, ey, er, er * 0.8f), Solid(kDeadEye));
        c.Paint(Capsule(ex - er * 0.6f, ey - er * 0.5f, ex + er * 0.6f, ey + er * 0.5f, r * 0.06f),
                kEdge);
        c.Paint(Capsule(ex - er * 0.6f, ey + er * 0.5f, ex + er * 0.6f, ey - er * 0.5f, r * 0.06f),
                kEdge);
    } else {
        c.PaintInside(Circle(ex, ey, er * 1.12f), Solid(kSocket));
        c.PaintInside(Circle(ex, ey, er),
                      RadialGradient(ex - er * 0.2f, ey - er * 0.2f, er * 1.2f, FromHex(0xffffff),
                                     FromHex(0xf0ecd8), FromHex(0xb0a890)));
        const float ix = ex + er * 0.22f;
        c.PaintInside(Circle(ix, ey, er * 0.55f),
                      RadialGradient(ix, ey, er * 0.55f, kIrisLight, kIris, kIrisDark));
        c.PaintInside(Ellipse(ix, ey, er * 0.12f, er * 0.42f), Solid(FromHex(0x0a0a08)));
        c.PaintInside(Circle(ex - er * 0.35f, ey - er * 0.4f, er * 0.14f),
                      Solid(FromHex(0xffffff)));
        // a heavy lid, angry slant
        if (p.lid > 0.0f) {
            float lidY = ey - er + er * 2.0f * p.lid;
            c.PaintInside(Intersect(Circle(ex, ey, er * 1.12f),
                                    Polygon({{ex - er * 1.3f, ey - er * 1.3f},
                                             {ex + er * 1.3f, ey - er * 1.3f},
                                             {ex + er * 1.3f, lidY + er * 0.25f},
                                             {ex - er * 1.3f, lidY - er * 0.25f}})),
                          SphereShade(cx, cy, r, kSkinDark, kSkin, kSkinLight));
            c.PaintInside(Capsule(ex - er * 1.0f, lidY - er * 0.2f, ex + er * 1.0f,
                                  lidY + er * 0.2f, r * 0.035f),
                          Solid(kSocket));
        }
    }
    // the mouth: a wide grin that can open into a maw
    const float mx = cx + r * 0.05f, my = cy + ry * 0.45f;
    const float mw = r * 0.55f, mh = ry * (0.10f + 0.32f * p.mouthOpen);
    Shape mouth = Intersect(Ellipse(mx, my, mw, mh + ry * 0.05f),
                            Rect(mx - mw, my - mh * 0.6f, mx + mw, my + mh + 2));
    c.PaintInside(
        mouth, RadialGradient(mx, my, mw,
                              p.mouthOpen > 0.5f && !p.dead ? FromHex(0xff9a30) : FromHex(0x8a1020),
                              FromHex(0x6a0c1c), kMouth));
    // teeth along the top and bottom of the mouth
    for (int i = 0; i < 6; ++i) {
        float tx = mx - mw * 0.75f + mw * 1.5f * i / 5.0f;
        float tw = r * 0.07f;
        float top = my - mh * 0.55f;
        c.PaintInside(Polygon({{tx - tw, top - 1}, {tx + tw, top - 1}, {tx, top + r * 0.13f}}),
                      Solid(kTooth));
        if (p.mouthOpen > 0.2f && i > 0 && i < 5) {
            float bottom = my + mh * 0.95f;
            c.PaintInside(
                Polygon({{tx - tw, bottom + 1}, {tx + tw, bottom + 1}, {tx, bottom - r * 0.11f}}),
                Solid(kTooth));
        }
    }
    if (p.dead) {
        // a lolling tongue
        c.Paint(Ellipse(mx + r * 0.15f, my + mh + r * 0.1f, r * 0.12f, r * 0.16f),
                FromHex(0xd04060));
    }
    if (p.flash > 0.0f) {
        c.PaintInside(body, Solid(FromHex(0xfff4f0, p.flash)));
    }
}

Picture Frame(int w, int h, const CacoPose& pose) {
    return KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) { DrawCaco(c, pose); });
}

}  // namespace

Picture Caco() {
    return Frame(128, 128, {64, 68, 44, 1.0f, 0.0f, 0.25f, false, 0.0f});
}

RgbaPicture CacoIcon(int size) {
    const float s = static_cast<float>(size);
    Canvas c(size, size);
    // From 32 pixels up the whole caco, wings and all; smaller, its face
    // alone, as large as the square allows.
    if (size >= 32) {
        DrawCaco(c, {s * 0.5f, s * 0.56f, s * 0.33f, 1.0f, 0.35f, 0.25f, false, 0.0f});
    } else {
        DrawCaco(c, {s * 0.5f, s * 0.55f, s * 0.44f, 1.0f, 0.2f, 0.15f, false, 0.0f, false});
    }
    c.Outline(std::max(0.7f, s / 48.0f), kEdge);
    return FlattenWithAlpha(c);
}

Picture CacoAttack() {
    std::vector<Picture> frames;
    for (int f = 0; f < 3; ++f) {
        Canvas c(128, 144);
        DrawCaco(c, {64, 68, 44, 1.0f, 0.3f + 0.35f * f, 0.35f + 0.1f * f, false, 0.0f});
        if (f == 2) {
            // the fireball leaves the maw
            const float fx = 66, fy = 118;
            c.Paint(Ellipse(fx, fy, 17, 20), RadialGradient(fx, fy - 4, 20, FromHex(0xfffbe0),
                                                            FromHex(0xffb030), FromHex(0xd03008)));
            c.Paint(Ellipse(fx, fy + 8, 8, 9), FromHex(0xfff4c0, 0.8f));
        }
        c.Outline(2.5f, kEdge);
        frames.push_back(FlattenKeyed(c, kEdge));
    }
    return Strip(frames);
}

namespace {

// Chunks of a burst caco flying apart: hide, horn and goo.
void Gore(Canvas& c, float cx, float cy, float spread, float size, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        float a = rng.Range(0.0f, 6.2832f), d = spread * rng.Range(0.4f, 1.0f);
        float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.8f;
        float s = size * rng.Range(0.5f, 1.2f);
        if (i % 3 == 0) {
            c.Paint(Circle(x, y, s * 0.7f), FromHex(0xc01830));
        } else {
            c.Paint(Ellipse(x, y, s, s * 0.7f, a),
                    SphereShade(x, y, s, kSkinDark, kSkin, kSkinLight));
        }
    }
}

}  // namespace

Picture CacoDeath() {
    const int w = 146, h = 156;
    const float cx = 73, cy = 76;
    std::vector<Picture> frames;
    // 1: struck, flashing white
    frames.push_back(Frame(w, h, {cx, cy, 44, 1.0f, 0.8f, 0.0f, false, 0.6f}));
    // 2: swelling as it splits
    frames.push_back(KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) {
        DrawCaco(c, {cx, cy, 50, 0.92f, 1.0f, 0.0f, false, 0.2f});
        c.Paint(Capsule(cx - 20, cy - 40, cx + 8, cy + 10, 3.0f), FromHex(0xc01830));
        c.Paint(Capsule(cx + 8, cy + 10, cx - 4, cy + 40, 2.5f), FromHex(0xc01830));
    }));
    // 3: bursting: a splash of goo with the hide torn apart
    frames.push_back(KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) {
        std::vector<std::pair<float, float>> splash;
        Rng rng(8);
        for (int i = 0; i < 24; ++i) {
            float a = 6.2832f * i / 24.0f;
            float rr = (i % 2 == 0) ? rng.Range(48.0f, 62.0f) : rng.Range(26.0f, 34.0f);
            splash.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.9f});
        }
        c.Paint(Polygon(splash), RadialGradient(cx, cy, 60, FromHex(0xff8090), FromHex(0xd01830),
                                                FromHex(0x7a0818)));
        c.Paint(Circle(cx, cy, 18), RadialGradient(cx, cy, 18, FromHex(0xffffff), FromHex(0xffd0d0),
                                                   FromHex(0xff6070)));
        Gore(c, cx, cy, 44, 10, 5);
    }));
    // 4: pieces flying, goo spraying
    frames.push_back(KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) {
        Gore(c, cx, cy + 6, 62, 10, 6);
        c.Paint(Ellipse(cx, cy + 24, 34, 20),
                SphereShade(cx, cy + 24, 34, kSkinDark, kSkin, kSkinLight));
        c.Paint(Ellipse(cx, cy + 18, 20, 8), FromHex(0x9a1028));
    }));
    // 5 and 6: the limp remains, eye crossed out, wings hanging; the last
    // frame is what falls out of the sky
    frames.push_back(Frame(w, h, {cx, cy + 14, 40, 0.78f, 0.6f, 0.0f, true, 0.0f}));
    frames.push_back(KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) {
        DrawCaco(c, {cx, cy + 6, 40, 0.85f, 0.7f, 0.0f, true, 0.0f});
        // goo dripping as it drops
        c.Paint(Ellipse(cx - 12, cy + 46, 3.5f, 5.0f), FromHex(0xb01830));
        c.Paint(Circle(cx - 13, cy + 58, 3.0f), FromHex(0xb01830));
        c.Paint(Circle(cx + 20, cy + 52, 2.5f), FromHex(0xb01830));
    }));
    return Strip(frames);
}

}  // namespace assetgen
