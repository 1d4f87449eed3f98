// The two sky layers: an evening panorama behind everything, and the near
// skyline of hills and ruins that the cacos rise from behind.
#include <cmath>

#include "Noise.h"
#include "Pictures.h"
#include "Shading.h"

namespace assetgen {

namespace {

constexpr int kW = 1024, kH = 480;
constexpr float kSunX = 690.0f, kSunY = 326.0f;

Rgba SkyColour(float y) {
    struct Stop {
        float y;
        uint32_t colour;
    };
    static const Stop stops[] = {{0, 0x140c30},   {140, 0x2e1a55}, {250, 0x5b2a6c}, {320, 0xa4436e},
                                 {380, 0xe2735a}, {430, 0xf7a65a}, {480, 0xffd27a}};
    for (size_t i = 1; i < std::size(stops); ++i) {
        if (y <= stops[i].y) {
            float t = (y - stops[i - 1].y) / (stops[i].y - stops[i - 1].y);
            return Mix(FromHex(stops[i - 1].colour), FromHex(stops[i].colour), SmoothStep(0, 1, t));
        }
    }
    return FromHex(stops[std::size(stops) - 1].colour);
}

float Sun(float x, float y) {
    return std::sqrt((x - kSunX) * (x - kSunX) + (y - kSunY) * (y - kSunY));
}

}  // namespace

Picture FarSky() {
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            Rgba col = SkyColour(fy);
            // a warm glow around the low sun
            float d = Sun(fx, fy);
            col = Mix(col, FromHex(0xffb872), 0.55f * std::exp(-d / 110.0f));
            // stars in the dark top, fading towards the horizon
            uint32_t h = Hash2(x, y, 7);
            if ((h & 0x3FF) < 3 && fy > 60.0f && fy < 220.0f) {
                float bright = (1.0f - fy / 220.0f) * (0.5f + (h >> 24) / 510.0f);
                col = Mix(col, FromHex(0xfff4e0), bright);
            }
            // the sun disc
            if (d < 30.0f) {
                col = Mix(col, FromHex(0xfff0c0), SmoothStep(30.0f, 26.0f, d));
            }
            // long evening clouds: stretched noise, densest in a band
            float band = SmoothStep(40.0f, 140.0f, fy) * SmoothStep(420.0f, 300.0f, fy);
            float n = Fbm(fx / 210.0f, fy / 38.0f, 5, 99);
            float density = SmoothStep(0.52f, 0.72f, n) * band;
            if (density > 0.0f) {
                // lit from below by the sun: undersides warm, tops dusky
                float below = Fbm(fx / 210.0f, (fy + 6.0f) / 38.0f, 5, 99);
                float lit = Clamp01(0.5f + (n - below) * 6.0f);
                float nearSun = std::exp(-std::fabs(fx - kSunX) / 260.0f);
                Rgba dusk = Mix(FromHex(0x3a2152), FromHex(0x7a3a6a), fy / 420.0f);
                Rgba glow = Mix(FromHex(0xd8607a), FromHex(0xffc48a), nearSun);
                Rgba cloud = Mix(dusk, glow, lit * (0.35f + 0.65f * fy / 420.0f));
                col = Mix(col, cloud, density * 0.9f);
            }
            // a far, hazy ridge at the horizon
            float ridge = 405.0f + 22.0f * (Fbm(fx / 90.0f, 3.0f, 4, 5) - 0.5f) * 2.0f;
            if (fy > ridge) {
                float haze = Clamp01((fy - 380.0f) / 90.0f);
                col = Mix(FromHex(0x9a5270), FromHex(0x5a2f55), haze);
            }
            // the high cloud deck overhead still catches the sun: a bright
            // ceiling, so that the blue score text reads against it
            float deckNoise = Fbm(fx / 120.0f, fy / 22.0f, 5, 515);
            float deck = std::max(SmoothStep(84.0f, 34.0f, fy + (deckNoise - 0.5f) * 70.0f),
                                  SmoothStep(46.0f, 26.0f, fy));
            if (deck > 0.0f) {
                float shade = SmoothStep(0.3f, 0.7f, Fbm(fx / 70.0f, fy / 16.0f, 5, 616));
                Rgba lit = Mix(FromHex(0xeea084), FromHex(0xffead2), shade);
                // the lower fringe of the deck is darker, shadowed by itself
                lit = Mix(lit, FromHex(0xb0607a), SmoothStep(30.0f, 78.0f, fy) * 0.8f);
                col = Mix(col, lit, deck);
            }
            c.At(x, y) = {col.r, col.g, col.b, 1.0f};
        }
    }
    return FlattenOpaque(c);
}

namespace {

// The ridge behind the ruins and the hills in front, as top-edge heights.
float BackRidge(float x) {
    return 338.0f + 30.0f * (Fbm(x / 160.0f, 1.5f, 4, 21) - 0.5f) * 2.0f;
}
float FrontHills(float x) {
    return 378.0f + 18.0f * (Fbm(x / 120.0f, 7.5f, 4, 33) - 0.5f) * 2.0f;
}

// The near edge of the scene is a sandstone parapet the player shoots over.
// It is pale on purpose: the health number and the restart prompt are
// written in blue across it.
constexpr float kParapetTop = 394.0f;

void Parapet(Canvas& c) {
    const Rgba stone = FromHex(0xecc9a2), stoneDark = FromHex(0xd3a57c), mortar = FromHex(0xc0906a);
    for (int y = static_cast<int>(kParapetTop); y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            const bool coping = fy < kParapetTop + 12.0f;
            const float rowTop =
                coping
                    ? kParapetTop
                    : kParapetTop + 12.0f + std::floor((fy - kParapetTop - 12.0f) / 24.0f) * 24.0f;
            const int row = coping ? -1 : static_cast<int>((rowTop - kParapetTop - 12.0f) / 24.0f);
            const float blockW = coping ? 96.0f : 64.0f;
            const float shift = coping ? 0.0f : (row % 2 == 0 ? 0.0f : 32.0f);
            const float inBlock = std::fmod(fx + shift, blockW);
            const int block = static_cast<int>((fx + shift) / blockW) + row * 31;
            float grain = Fbm(fx / 9.0f, fy / 5.0f, 3, 777) - 0.5f;
            float tone = (Hash2(block, row, 3) & 0xFF) / 255.0f;
            Rgba col = Mix(stone, stoneDark, 0.15f + 0.35f * tone + grain * 0.5f);
            col = Mix(col, FromHex(0xfff0dc),
                      coping ? SmoothStep(kParapetTop + 6.0f, kParapetTop, fy) * 0.5f : 0.0f);
            // a soft shadow under the coping and towards the ground
            col = Mix(col, stoneDark,
                      SmoothStep(kParapetTop + 12.0f, kParapetTop + 17.0f, fy) *
                          (1.0f - SmoothStep(kParapetTop + 17.0f, kParapetTop + 24.0f, fy)) * 0.5f);
            col = Mix(col, FromHex(0xb88a68), SmoothStep(430.0f, 480.0f, fy) * 0.5f);
            const float inRow = fy - rowTop;
            if (inBlock < 1.6f || inRow < 1.4f) {
                col = Mix(col, mortar, 0.7f);
            }
            c.At(x, y) = {col.r, col.g, col.b, 1.0f};
        }
    }
}

Shape Below(float (*top)(float)) {
    return {0, 250, static_cast<float>(kW), static_cast<float>(kH),
            [top](float x, float y) { return y >= top(x); }};
}

// Land lit from behind: a thin warm rim on the top edge, dark below.
Shader Backlit(float (*top)(float), const Rgba& rim, const Rgba& body, const Rgba& deep) {
    return [=](float x, float y) {
        float depth = y - top(x);
        if (depth < 2.5f) {
            return rim;
        }
        return Mix(body, deep, Clamp01(depth / 120.0f));
    };
}

void Tower(Canvas& c, float x, float base, float w, float h, float broken, const Rgba& colour,
           const Rgba& rim) {
    // a broken tower: the top edge is a slanted, jagged break
    float top = base - h;
    std::vector<std::pair<float, float>> pts = {{x, base}, {x, top + broken}};
    for (int i = 1; i < 5; ++i) {
        float fx = x + w * i / 5.0f;
        pts.push_back({fx, top + broken * (1.0f - i / 5.0f) + ((i % 2) ? 6.0f : -3.0f)});
    }
    pts.push_back({x + w, top});
    pts.push_back({x + w, base});
    c.Paint(Polygon(pts), colour);
    // the side facing the sun catches a little light
    Shape lit =
        x < kSunX ? Rect(x + w - 2.5f, top, x + w, base) : Rect(x, top + broken, x + 2.5f, base);
    c.PaintInside(lit, Solid(Mix(colour, rim, 0.6f)));
    // arched windows, open to the sky behind
    for (float wy = top + broken + 14.0f; wy < base - 30.0f; wy += 34.0f) {
        Shape window = Rect(x + w * 0.35f, wy + 6.0f, x + w * 0.65f, wy + 20.0f);
        Shape arch = Circle(x + w * 0.5f, wy + 6.0f, w * 0.15f);
        for (const Shape& s : {window, arch}) {
            // the windows are holes: clear what the tower covered
            int x0 = static_cast<int>(s.x0) - 1, x1 = static_cast<int>(s.x1) + 1;
            int y0 = static_cast<int>(s.y0) - 1, y1 = static_cast<int>(s.y1) + 1;
            for (int py = std::max(0, y0); py <= std::min(kH - 1, y1); ++py) {
                for (int px = std::max(0, x0); px <= std::min(kW - 1, x1); ++px) {
                    if (s.inside(px + 0.5f, py + 0.5f)) {
                        c.At(px, py).a = 0.0f;
                    }
                }
            }
        }
    }
}

void Arches(Canvas& c, float x, float base, int count, float span, float h, const Rgba& colour) {
    float w = span * count;
    Shape wall = Rect(x, base - h, x + w, base);
    c.Paint(wall, colour);
    // crumbled top: a few blocks missing
    for (int i = 0; i < count; ++i) {
        float cx = x + span * (i + 0.5f);
        for (int py = 0; py < kH; ++py) {
            for (int px = static_cast<int>(cx - span * 0.35f);
                 px <= static_cast<int>(cx + span * 0.35f); ++px) {
                if (px < 0 || px >= kW)
                    continue;
                float fx = px + 0.5f, fy = py + 0.5f;
                bool opening =
                    fy > base - h * 0.62f && fy < base &&
                    (fy > base - h * 0.62f + span * 0.35f ||
                     (fx - cx) * (fx - cx) + (fy - (base - h * 0.62f + span * 0.35f)) *
                                                 (fy - (base - h * 0.62f + span * 0.35f)) <
                         span * 0.35f * span * 0.35f);
                if (opening)
                    c.At(px, py).a = 0.0f;
            }
        }
    }
    for (int i = 0; i <= count; i += 2) {
        c.Paint(Rect(x + span * i - 3.0f, base - h - 14.0f + 5.0f * (i % 3), x + span * i + 9.0f,
                     base - h + 1.0f),
                colour);
    }
}

void Branch(Canvas& c, float x, float y, float angle, float length, float width, int depth,
            const Rgba& colour, Rng& rng) {
    float ex = x + std::cos(angle) * length, ey = y + std::sin(angle) * length;
    c.Paint(Capsule(x, y, ex, ey, width), colour);
    if (depth == 0) {
        return;
    }
    int forks = 2 + rng.Below(2);
    for (int i = 0; i < forks; ++i) {
        float turn = rng.Range(-0.75f, 0.75f);
        Branch(c, ex, ey, angle + turn, length * rng.Range(0.5f, 0.75f), width * 0.65f, depth - 1,
               colour, rng);
    }
}

void DeadTree(Canvas& c, float x, float base, float h, const Rgba& colour, Rng& rng) {
    Branch(c, x, base, -1.5708f + rng.Range(-0.15f, 0.15f), h * 0.45f, 3.2f, 3, colour, rng);
}

}  // namespace

Picture NearSky() {
    Canvas c(kW, kH);
    const Rgba backBody = FromHex(0x3a2141), backRim = FromHex(0xc46a6a);
    const Rgba frontBody = FromHex(0x1f1024), frontRim = FromHex(0x8a4458);
    c.Paint(Below(BackRidge), Backlit(BackRidge, backRim, backBody, FromHex(0x28152e)));
    // ruins along the back ridge
    struct TowerSpec {
        float x, w, h, broken;
    };
    const TowerSpec towers[] = {{70, 34, 96, 30},  {132, 22, 60, 14},  {402, 40, 118, 44},
                                {452, 24, 70, 20}, {770, 36, 104, 36}, {930, 28, 80, 24}};
    for (const TowerSpec& t : towers) {
        Tower(c, t.x, BackRidge(t.x + t.w / 2) + 10.0f, t.w, t.h, t.broken, FromHex(0x2e1936),
              backRim);
    }
    Arches(c, 220, BackRidge(260) + 8.0f, 4, 30, 62, FromHex(0x2e1936));
    Arches(c, 590, BackRidge(630) + 8.0f, 3, 32, 54, FromHex(0x2e1936));
    c.Paint(Below(FrontHills), Backlit(FrontHills, frontRim, frontBody, FromHex(0x120812)));
    Rng rng(404);
    for (float tx : {180.0f, 520.0f, 860.0f, 990.0f}) {
        DeadTree(c, tx, FrontHills(tx) + 6.0f, rng.Range(50.0f, 75.0f), frontBody, rng);
    }
    // a few leaning grave stones on the near hills
    for (float gx : {300.0f, 316.0f, 690.0f, 705.0f, 722.0f, 40.0f, 58.0f}) {
        float gy = FrontHills(gx) + 8.0f;
        c.Paint(Ellipse(gx, gy - 12.0f, 6.0f, 12.0f, (gx - 500.0f) / 2000.0f), frontBody);
    }
    Parapet(c);
    return FlattenKeyed(c, FromHex(0x140a16));
}

}  // namespace assetgen
