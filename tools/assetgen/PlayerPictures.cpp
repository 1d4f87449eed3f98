// What belongs to the player: the face in the status bar, the gun, the
// rounds of ammunition and the crosshair.
#include <cmath>

#include "FlameShapes.h"
#include "Pictures.h"
#include "Shading.h"

namespace assetgen {

namespace {

const Rgba kEdge = FromHex(0x141008);
const Rgba kSkinDark = FromHex(0x9a5a38), kSkin = FromHex(0xe8b088), kSkinLight = FromHex(0xfff0e0);
const Rgba kBlood = FromHex(0xb01010), kBloodDark = FromHex(0x600808);
const Rgba kHelmet = FromHex(0x56683a), kHelmetDark = FromHex(0x263018),
           kHelmetLight = FromHex(0xb0c080);

// A trickle of blood: wide where it starts, thinning, a drop at its end.
void Drip(Canvas& c, float x0, float y0, float x1, float y1, float width) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    const float nx = -dy / len * width, ny = dx / len * width;
    c.Paint(Polygon({{x0 + nx, y0 + ny},
                     {x1 + nx * 0.35f, y1 + ny * 0.35f},
                     {x1 - nx * 0.35f, y1 - ny * 0.35f},
                     {x0 - nx, y0 - ny}}),
            VerticalGradient(y0, kBloodDark, y1, kBlood));
    c.Paint(Circle(x1, y1, width * 0.75f), kBlood);
}

// The face, 96x128 canvas; hurt runs from 0 (unhurt) to 4 (nearly done).
void DrawFace(Canvas& c, int hurt) {
    const float cx = 48, cy = 70;
    Rgba skin = Mix(kSkin, FromHex(0xc8a090), hurt * 0.12f);
    // neck and collar
    c.Paint(Rect(30, 100, 66, 128), SphereShade(48, 104, 30, kSkinDark, skin, kSkinLight));
    c.Paint(Polygon({{8, 128}, {24, 110}, {48, 118}, {72, 110}, {88, 128}}),
            VerticalGradient(110, FromHex(0x5a6a40), 128, FromHex(0x303a20)));
    // head
    c.Paint(Ellipse(cx, cy, 33, 40), SphereShade(cx, cy - 6, 40, kSkinDark, skin, kSkinLight));
    // ears
    for (float side : {-1.0f, 1.0f}) {
        c.Paint(Ellipse(cx + side * 33, cy + 2, 6, 10),
                SphereShade(cx + side * 33, cy + 2, 10, kSkinDark, skin, kSkinLight));
    }
    // helmet with its rim low over the brow
    c.Paint(Intersect(Ellipse(cx, cy - 16, 40, 38), Rect(0, 0, 96, cy - 18)),
            SphereShade(cx, cy - 22, 42, kHelmetDark, kHelmet, kHelmetLight));
    c.Paint(Capsule(cx - 40, cy - 19, cx + 40, cy - 19, 4.0f),
            VerticalGradient(cy - 24, kHelmet, cy - 14, kHelmetDark));
    if (hurt >= 4) {  // a dent and a crack
        c.Paint(Capsule(cx + 8, cy - 50, cx + 16, cy - 32, 1.6f), kHelmetDark);
        c.Paint(Capsule(cx + 16, cy - 32, cx + 10, cy - 24, 1.4f), kHelmetDark);
    }
    // brows, lower and angrier as it hurts
    const float browY = cy - 8 + hurt * 0.8f;
    for (float side : {-1.0f, 1.0f}) {
        float inner = cx + side * 5, outer = cx + side * 23;
        c.Paint(Capsule(inner, browY + 2.0f + (hurt > 1 ? 2.0f : 0.0f), outer, browY - 1.0f, 2.6f),
                FromHex(0x4a2a14));
    }
    // eyes
    for (float side : {-1.0f, 1.0f}) {
        float ex = cx + side * 14, ey = cy + 2;
        bool swollen = (hurt >= 2 && side > 0) || hurt >= 4;
        if (swollen) {
            c.Paint(Ellipse(ex, ey + 1, 9, 7), SphereShade(ex, ey, 9, FromHex(0x5a2a50),
                                                           FromHex(0x9a5a80), FromHex(0xd0a0c0)));
            c.Paint(Capsule(ex - 6, ey + 1, ex + 6, ey + 2, 1.3f), FromHex(0x2a1008));
            continue;
        }
        float open = hurt >= 3 ? 3.0f : 4.6f;
        c.Paint(Ellipse(ex, ey, 7.5f, open), FromHex(0xfaf6ee));
        c.PaintInside(Circle(ex + 0.5f, ey, 3.4f), Solid(FromHex(0x3a6a9a)));
        c.PaintInside(Circle(ex + 0.5f, ey, 1.6f), Solid(FromHex(0x080808)));
        c.PaintInside(Circle(ex - 1.0f, ey - 1.4f, 0.9f), Solid(FromHex(0xffffff)));
    }
    // nose
    c.Paint(Polygon({{cx, cy + 4}, {cx - 5, cy + 18}, {cx + 5, cy + 18}}),
            SphereShade(cx, cy + 10, 12, kSkinDark, skin, kSkinLight));
    c.Paint(Capsule(cx - 5, cy + 18, cx + 5, cy + 18, 1.5f), kSkinDark);
    // mouth: a set grin when well, a grimace, then gasping
    const float my = cy + 27;
    if (hurt == 0) {
        c.Paint(Capsule(cx - 11, my, cx + 11, my - 2, 2.0f), FromHex(0x6a2a20));
    } else if (hurt <= 2) {
        c.Paint(Ellipse(cx, my, 11, 3.5f), FromHex(0x5a1a14));
        c.PaintInside(Rect(cx - 9, my - 3, cx + 9, my - 0.5f), Solid(FromHex(0xf0ece0)));
    } else {
        c.Paint(Ellipse(cx, my + 1, 8, 6.5f), FromHex(0x3a0a08));
        c.PaintInside(Rect(cx - 7, my - 6, cx + 7, my - 3), Solid(FromHex(0xf0ece0)));
    }
    // stubble
    c.PaintInside(Intersect(Ellipse(cx, cy + 18, 30, 24), Rect(0, cy + 22, 96, 128)),
                  Solid(FromHex(0x6a4a30, 0.22f)));
    // wounds, more with each lost point
    if (hurt >= 1) {  // a scratch on the cheek
        c.Paint(Capsule(cx - 24, cy + 12, cx - 16, cy + 20, 1.2f), kBlood);
    }
    if (hurt >= 2) {  // a cut on the brow, bleeding down
        c.Paint(Capsule(cx + 10, cy - 12, cx + 22, cy - 8, 1.6f), kBloodDark);
        Drip(c, cx + 18, cy - 9, cx + 20, cy + 14, 2.4f);
    }
    if (hurt >= 3) {  // a bruise and blood from the nose
        c.PaintInside(Ellipse(cx - 20, cy + 14, 8, 6), Solid(FromHex(0x7a4a70, 0.6f)));
        Drip(c, cx - 2, cy + 18, cx - 3, cy + 26, 1.8f);
        Drip(c, cx + 2, cy + 18, cx + 3, cy + 24, 1.5f);
    }
    if (hurt >= 4) {  // bloodied all over
        Drip(c, cx - 14, cy - 15, cx - 21, cy + 3, 2.8f);
        Drip(c, cx + 9, my + 3, cx + 11, my + 14, 2.0f);
        c.PaintInside(Ellipse(cx + 20, cy + 20, 9, 6), Solid(FromHex(0x9a1010, 0.5f)));
    }
}

// The gun held in the right hand, barrel up and slightly to the left, its
// muzzle at (mx, my); k scales it (1 = the gun at rest, 2x canvas).
void DrawGun(Canvas& c, float mx, float my, float k, float recoil) {
    auto P = [&](float x, float y) {
        return std::pair<float, float>{mx + x * k, my + (y + recoil) * k};
    };
    const Rgba metalDark = FromHex(0x1e2226), metal = FromHex(0x4a525a),
               metalLight = FromHex(0xa8b4c0);
    auto metalShade = [&](float x0, float x1) {
        return [=](float x, float) {
            float t = Clamp01((x - x0) / (x1 - x0));
            float lit = std::exp(-(t - 0.3f) * (t - 0.3f) * 20.0f);
            return Mix(Mix(metal, metalDark, t), metalLight, lit * 0.7f);
        };
    };
    // sleeve and hand come in from the bottom right
    c.Paint(Polygon({P(44, 70), P(62, 58), P(130, 86), P(130, 140), P(60, 140)}),
            VerticalGradient(my + 60 * k, FromHex(0x5a6a40), my + 120 * k, FromHex(0x2a3420)));
    c.Paint(Polygon({P(52, 66), P(64, 60), P(78, 104), P(62, 112)}),
            VerticalGradient(my + 60 * k, FromHex(0x3a4628), my + 112 * k, FromHex(0x222a16)));
    // the slide, seen from behind and above: its top face narrows towards
    // the muzzle, its right side face is in shadow
    c.Paint(Polygon({P(9, 0), P(14, 3), P(27, 74), P(20, 72)}),
            VerticalGradient(my, FromHex(0x2a3036), my + 74 * k, FromHex(0x14181c)));
    c.Paint(Polygon({P(-9, 0), P(9, 0), P(20, 72), P(-4, 72)}),
            metalShade(mx - 9 * k, mx + 20 * k));
    // grip serrations at the back of the slide
    for (int i = 0; i < 5; ++i) {
        float y = 48 + 4.5f * i;
        c.Paint(Polygon({P(16.5f + i * 0.8f, y), P(18.5f + i * 0.8f, y + 0.5f),
                         P(21 + i * 0.8f, y + 3), P(19 + i * 0.8f, y + 2.5f)}),
                FromHex(0x0c0e10));
    }
    // a raised rib with vent holes along the top face
    c.Paint(Polygon({P(-2.5f, 1), P(2.5f, 1), P(9, 68), P(1, 68)}), FromHex(0x7e8a96));
    for (int i = 0; i < 4; ++i) {
        float t = 10 + 13.0f * i;
        float cx = t * 0.09f + 0.5f;
        c.Paint(Ellipse(mx + cx * k + t * 0.04f * k, my + (t + recoil) * k, 1.3f * k, 2.4f * k),
                FromHex(0x22282e));
    }
    // the muzzle: a bright rim round the dark bore, and the front sight
    c.Paint(Ellipse(mx, my + (recoil + 1) * k, 9.5f * k, 3.8f * k), FromHex(0xc0ccd8));
    c.Paint(Ellipse(mx, my + (recoil + 1.2f) * k, 6.5f * k, 2.4f * k), FromHex(0x050505));
    c.Paint(Rect(mx - 1.5f * k, my + (recoil - 5) * k, mx + 1.5f * k, my + (recoil - 1) * k),
            FromHex(0xffd23a));
    // receiver and grip
    c.Paint(Polygon({P(-8, 56), P(30, 54), P(40, 104), P(0, 110)}),
            metalShade(mx - 8 * k, mx + 40 * k));
    c.Paint(Polygon({P(20, 80), P(44, 76), P(60, 140), P(28, 140)}),
            VerticalGradient(my + 76 * k, FromHex(0x5a3a22), my + 140 * k, FromHex(0x2a1a10)));
    // the hand round the grip
    c.Paint(Ellipse(mx + 42 * k, my + (96 + recoil) * k, 22 * k, 18 * k, -0.5f),
            SphereShade(mx + 40 * k, my + (92 + recoil) * k, 24 * k, kSkinDark, kSkin, kSkinLight));
    for (int i = 0; i < 3; ++i) {
        float fy = 84 + 9 * i;
        c.Paint(
            Capsule(mx + 22 * k, my + (fy + recoil) * k, mx + 40 * k, my + (fy + 3 + recoil) * k,
                    3.6f * k),
            SphereShade(mx + 30 * k, my + (fy + recoil) * k, 12 * k, kSkinDark, kSkin, kSkinLight));
    }
}

void MuzzleFlash(Canvas& c, float mx, float my, float size) {
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 16; ++i) {
        float a = 6.2832f * i / 16.0f - 1.5708f;
        float rr = (i % 2 == 0) ? size : size * 0.42f;
        if (i == 0)
            rr *= 1.6f;  // the longest spike points up the line of fire
        star.push_back({mx + std::cos(a) * rr * 0.8f, my + std::sin(a) * rr});
    }
    c.Paint(Polygon(star),
            RadialGradient(mx, my, size, FromHex(0xffffff), FromHex(0xffe060), FromHex(0xff7a10)));
    c.Paint(Circle(mx, my, size * 0.35f), FromHex(0xfffff0));
}

}  // namespace

Picture Head() {
    std::vector<Picture> frames;
    for (int frame = 1; frame <= 5; ++frame) {
        frames.push_back(
            KeyedSprite(96, 128, 2.0f, kEdge, [&](Canvas& c) { DrawFace(c, 5 - frame); }));
    }
    return Strip(frames);
}

// At rest the muzzle sits 16 screen pixels right of the picture's left edge,
// under the mouse, and the gun reaches down to the bottom of the screen.
Picture GunAtRest() {
    return KeyedSprite(156, 120, 2.0f, kEdge, [](Canvas& c) {
        // the picture is 60 screen pixels high; the gun body runs off its bottom
        Canvas big(156, 200);
        DrawGun(big, 32, 14, 1.0f, 0.0f);
        c.Draw(big, 0, 0);
    });
}

// Firing: the same gun seen larger, with the flash above the muzzle.
Picture GunFiring() {
    std::vector<Picture> frames;
    const float sizes[3] = {22, 40, 56};
    const float recoil[3] = {4, 8, 14};
    for (int f = 0; f < 3; ++f) {
        frames.push_back(KeyedSprite(238, 300, 2.0f, kEdge, [&](Canvas& c) {
            const float mx = 32 * 1.5f, my = 300 - 120 * 1.5f + 18;
            DrawGun(c, mx, my, 1.5f, recoil[f]);
            MuzzleFlash(c, mx, my + recoil[f] * 1.5f - sizes[f] * 0.9f, sizes[f]);
            if (f == 2) {
                SmokePuff(c, mx + 30, my - 80, 26, 0.7f, 5);
            }
        }));
    }
    return Strip(frames);
}

Picture Bullet() {
    return KeyedSprite(48, 160, 2.0f, kEdge, [](Canvas& c) {
        auto cylinder = [](const Rgba& dark, const Rgba& base, const Rgba& light, float x0,
                           float x1) {
            return [=](float x, float) {
                float t = Clamp01((x - x0) / (x1 - x0));
                float lit = std::exp(-(t - 0.32f) * (t - 0.32f) * 30.0f);
                return Mix(Mix(base, dark, std::fabs(t - 0.35f) * 1.4f), light, lit * 0.8f);
            };
        };
        const Rgba brassDark = FromHex(0x6a4a10), brass = FromHex(0xd8a83a),
                   brassLight = FromHex(0xfff0b0);
        const Rgba copperDark = FromHex(0x5a2a10), copper = FromHex(0xc06a30),
                   copperLight = FromHex(0xffd0a0);
        // pointed tip
        std::vector<std::pair<float, float>> tip;
        for (int i = 0; i <= 12; ++i) {
            float t = i / 12.0f;
            tip.push_back({24 - 11 * std::sin(t * 1.5708f), 58 - 50 * std::cos(t * 1.5708f)});
        }
        for (int i = 12; i >= 0; --i) {
            float t = i / 12.0f;
            tip.push_back({24 + 11 * std::sin(t * 1.5708f), 58 - 50 * std::cos(t * 1.5708f)});
        }
        c.Paint(Polygon(tip), cylinder(copperDark, copper, copperLight, 13, 35));
        // case, a groove and the rim at the bottom
        c.Paint(Rect(11, 56, 37, 146), cylinder(brassDark, brass, brassLight, 11, 37));
        c.Paint(Rect(11, 136, 37, 140), FromHex(0x5a3a0a));
        c.Paint(Rect(9, 140, 39, 152), cylinder(brassDark, brass, brassLight, 9, 39));
    });
}

// The aim point is the picture's bottom-right corner: that is where the
// mouse is and where a shot lands. The reticle is the top-left quarter of a
// sight centred there: a ring, two cross hairs running into the corner and a
// red dot on it, bright green over a dark rim so that it reads over the
// evening sky and over the creatures alike.
Picture Crosshair() {
    return KeyedSprite(32, 32, 2.0f, kEdge, [](Canvas& c) {
        const Rgba bright = FromHex(0x8aff5a);
        c.Paint(Intersect(Ring(28, 28, 17, 21.5f), Rect(0, 0, 23, 23)), bright);
        c.Paint(Capsule(3, 28, 21, 28, 1.7f), bright);
        c.Paint(Capsule(28, 3, 28, 21, 1.7f), bright);
        c.Paint(Circle(28, 28, 2.4f), FromHex(0xff3018));
    });
}

}  // namespace assetgen
