// The flying skull with its flame trail, its charge and its explosion.
#include <cmath>

#include "FlameShapes.h"
#include "Noise.h"
#include "Pictures.h"
#include "Shading.h"

namespace assetgen {

namespace {

const Rgba kEdge = FromHex(0x200806);
const Rgba kBone = FromHex(0xf2e8cc), kBoneShade = FromHex(0x9a8a6a),
           kBoneLight = FromHex(0xffffff);
const Rgba kSocket = FromHex(0x1a0604);

// A skull seen from the front, turned a little to the right.
void DrawSkull(Canvas& c, float cx, float cy, float r, const Rgba& eyeGlow, float heat) {
    // Heat runs from 0, plain bone, to 1, full glow; it tints bone, shade and brow crack alike.
    // SkullFrame passes 0, the charge 0.45 and the first death frame 0.7.
    Rgba shade = Mix(kBoneShade, FromHex(0xd05020), heat);
    Rgba bone = Mix(kBone, FromHex(0xffd080), heat);
    // cranium and jaw
    c.Paint(Ellipse(cx, cy, r, r * 0.92f), SphereShade(cx, cy, r, shade, bone, kBoneLight));
    c.Paint(Polygon({{cx - r * 0.55f, cy + r * 0.5f},
                     {cx + r * 0.62f, cy + r * 0.5f},
                     {cx + r * 0.5f, cy + r * 1.18f},
                     {cx - r * 0.42f, cy + r * 1.18f}}),
            SphereShade(cx, cy + r * 0.6f, r * 0.8f, shade, bone, kBoneLight));
    // eye sockets with glowing embers inside
    for (float side : {-1.0f, 1.0f}) {
        // The extra r * 0.08 moves both sockets to the right, which gives the turn of the head:
        // with cx = 34 and r = 22 they sit at about 27.4 and 44.1.
        float ex = cx + side * r * 0.38f + r * 0.08f, ey = cy + r * 0.12f;
        c.PaintInside(Ellipse(ex, ey, r * 0.27f, r * 0.31f, side * 0.3f), Solid(kSocket));
        // The gradient is centred r * 0.03 above the ember, so the ember is lopsided: its top edge
        // is at d = 0.64, still mostly eyeGlow, while its bottom edge passes 1 and takes the
        // darkest stop.
        c.PaintInside(Circle(ex, ey + r * 0.03f, r * 0.12f),
                      RadialGradient(ex, ey, r * 0.14f, FromHex(0xffffff), eyeGlow,
                                     Mix(eyeGlow, kSocket, 0.6f)));
    }
    // nose and teeth
    c.PaintInside(Polygon({{cx + r * 0.08f, cy + r * 0.42f},
                           {cx - r * 0.04f, cy + r * 0.66f},
                           {cx + r * 0.20f, cy + r * 0.66f}}),
                  Solid(kSocket));
    c.PaintInside(Rect(cx - r * 0.42f, cy + r * 0.84f, cx + r * 0.52f, cy + r * 0.9f),
                  Solid(kSocket));
    // Six upright gaps, r * 0.16 apart, cross the level line above to make two rows of teeth.
    for (int i = 0; i < 6; ++i) {
        float tx = cx - r * 0.36f + r * 0.16f * i;
        c.PaintInside(Rect(tx, cy + r * 0.74f, tx + r * 0.025f, cy + r * 1.0f), Solid(shade));
    }
    // a crack on the brow
    c.PaintInside(Capsule(cx - r * 0.2f, cy - r * 0.85f, cx - r * 0.05f, cy - r * 0.45f, r * 0.03f),
                  Solid(Mix(kSocket, FromHex(0xff6020), heat)));
    c.PaintInside(
        Capsule(cx - r * 0.05f, cy - r * 0.45f, cx - r * 0.18f, cy - r * 0.25f, r * 0.025f),
        Solid(Mix(kSocket, FromHex(0xff6020), heat)));
}

// The skull streams flames up and behind it (to the left while it flies right).
void SkullFrame(Canvas& c, int frame) {
    // Fitted to the 64x108 canvas in Skull: the cranium's top is near row 58, which leaves the
    // upper half to the flames, and the jaw ends near row 104, inside the bottom edge with room
    // for the outline.
    const float cx = 34, cy = 78, r = 22;
    const Rgba red = FromHex(0xd02a0a), orange = FromHex(0xff8a1a), yellow = FromHex(0xffe66a);
    // The fields bx and tx are offsets from the skull's centre column, but ty is a row of the
    // canvas itself, so moving cy moves the roots and not the tips.
    struct Tongue {
        float bx, tx, ty, w;
    };
    // The two frames flicker: tongues that are tall in one are short in the
    // other, and the whole trail leans further back.
    const float sway = frame == 0 ? 0.0f : -5.0f;
    const Tongue outer[] = {{-14, -20, 6, 20}, {-4, -8, 0, 22}, {8, 6, 10, 18}, {16, 18, 30, 14}};
    for (int i = 0; i < 4; ++i) {
        const Tongue& t = outer[i];
        // Rows grow downwards, so a lift of 12 shortens a tongue. Frame 0 shortens outer tongues 1
        // and 3, frame 1 shortens 0 and 2.
        const float lift = ((i + frame) % 2 == 0) ? 0.0f : 12.0f;
        FlameTongue(c, cx + t.bx, cy - r * 0.5f, cx + t.tx + sway, t.ty + lift, t.w, red, orange);
    }
    const Tongue inner[] = {{-9, -12, 24, 12}, {2, -1, 18, 13}, {12, 10, 34, 9}};
    for (int i = 0; i < 3; ++i) {
        const Tongue& t = inner[i];
        // The opposite parity to the outer tongues: in frame 0 the inner ones 0 and 2 are the
        // short ones, so the two layers do not rise and fall together.
        const float lift = ((i + frame) % 2 == 0) ? 10.0f : 0.0f;
        FlameTongue(c, cx + t.bx, cy - r * 0.45f, cx + t.tx + sway * 0.6f, t.ty + lift, t.w, orange,
                    yellow);
    }
    // Drawn last because the tongues start inside the cranium, at about row 67, and the skull has
    // to cover their roots.
    DrawSkull(c, cx, cy, r, frame == 0 ? FromHex(0xff3010) : FromHex(0xff7020), 0.0f);
}

}  // namespace

Picture Skull() {
    std::vector<Picture> frames;
    for (int f = 0; f < 2; ++f) {
        frames.push_back(KeyedSprite(64, 108, 2.0f, kEdge, [&](Canvas& c) { SkullFrame(c, f); }));
    }
    return Strip(frames);
}

Picture SkullCharge() {
    const int size = 168;
    return KeyedSprite(size, size, 2.5f, kEdge, [&](Canvas& c) {
        // The jaw makes the skull reach further below its centre than above it. Raising it by 6
        // puts its middle close to the canvas centre, which is where the rays and disc are placed
        // with cy + 6.
        const float cx = size / 2.0f, cy = size / 2.0f - 6.0f;
        // a hot aura with rays
        std::vector<std::pair<float, float>> rays;
        // Alternating radii turn 32 points into 16 rays. The tips reach 80 from the centre at 84,
        // which leaves 4 units to the canvas edge for the 2.5 outline.
        for (int i = 0; i < 32; ++i) {
            float a = 6.2832f * i / 32.0f;
            float rr = (i % 2 == 0) ? 80.0f : 58.0f;
            rays.push_back({cx + std::cos(a) * rr, cy + 6.0f + std::sin(a) * rr});
        }
        c.Paint(Polygon(rays), RadialGradient(cx, cy, 80, FromHex(0xfff0a0), FromHex(0xff8a20),
                                              FromHex(0xc02008)));
        // The radius matches the notches between the rays, so only the spikes show beyond the
        // disc.
        c.Paint(Circle(cx, cy + 6, 58), RadialGradient(cx, cy + 6, 58, FromHex(0xffffe0),
                                                       FromHex(0xffd060), FromHex(0xff7a18)));
        DrawSkull(c, cx, cy, 44, FromHex(0xffffff), 0.45f);
    });
}

Picture SkullDeath() {
    const int w = 228, h = 204;
    const float cx = w / 2.0f, cy = h / 2.0f;
    std::vector<Picture> frames;
    auto bones = [&](Canvas& c, float spread, uint64_t seed) {
        // A fresh generator with the same seed repeats the same angles, distances and sizes in
        // every frame, so only spread moves the pieces and they fly out along fixed lines. Adding
        // or reordering draws here rearranges them all.
        Rng rng(seed);
        for (int i = 0; i < 9; ++i) {
            float a = rng.Range(0.0f, 6.2832f), d = spread * rng.Range(0.6f, 1.0f);
            // The squash keeps pieces on the shorter side of the canvas: at the widest spread,
            // 106, they reach 90.1 rows from the centre, and with a size of up to 8 stay within
            // the 102 available.
            float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.85f;
            float s = rng.Range(4.0f, 8.0f);
            c.Paint(Ellipse(x, y, s, s * 0.6f, a),
                    SphereShade(x, y, s, kBoneShade, kBone, kBoneLight));
        }
    };
    const float radii[6] = {34, 60, 80, 92, 0, 0};
    for (int f = 0; f < 6; ++f) {
        frames.push_back(KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) {
            if (f == 0) {
                c.Paint(Circle(cx, cy, 40), RadialGradient(cx, cy, 40, FromHex(0xffffff),
                                                           FromHex(0xfff0b0), FromHex(0xffb040)));
                // The skull is still whole here, at the same radius of 22 as in SkullFrame; from
                // the next frame on only loose bones are drawn.
                DrawSkull(c, cx, cy - 4, 22, FromHex(0xffffff), 0.7f);
                Sparks(c, cx, cy, 40, 62, 10, 2.5f, 90);
            } else if (f < 4) {
                // The smoke goes down before the fire so that the flames lie over it.
                if (f == 3) {
                    SmokePuff(c, cx - 20, cy - 10, 60, 0.9f, 61);
                }
                // In frame 3 the fire shrinks to 92 * 0.8 = 73.6, below the 80 of frame 2, while
                // the bones still use the full 92 and keep moving outwards.
                FireBall(c, cx, cy, radii[f] * (f == 3 ? 0.8f : 1.0f), 0.35f + 0.1f * f, 40 + f);
                bones(c, radii[f] + 14.0f, 7);
                Sparks(c, cx, cy, radii[f] * 0.9f, radii[f] + 16.0f, 12, 2.0f, 91 + f);
            } else {
                float fade = f == 4 ? 0.95f : 0.75f;
                // The smoke climbs as it thins: its centre is 8 rows above the middle in frame 4
                // and 16 in frame 5, while its size goes from 70 to 80.
                SmokePuff(c, cx, cy - (f - 3) * 8.0f, 70.0f + 10.0f * (f - 4), fade, 62 + f);
                FireBall(c, cx + 6, cy + 10, f == 4 ? 34.0f : 16.0f, 0.6f, 50 + f);
                bones(c, 100.0f, 7);
            }
        }));
    }
    return Strip(frames);
}

}  // namespace assetgen
