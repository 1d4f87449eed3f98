// How well every enemy and fire stands out from the sky behind it, wherever
// the game can put it.
//
// The measure is the CIELAB colour difference (CIE 1976 delta E, sRGB with a
// D65 white) between each drawn pixel of the sprite, at the size the game
// draws it, and the sky pixel right behind it. A pixel "stands out" when the
// difference is at least kStandsOut; a difference of about 2 is the least an
// eye can tell, 10 is a plainly different shade, 25 a different colour. At
// every position the share of the sprite's visible pixels that stand out
// must reach kShareThatStandsOut, so that an enemy is findable as a whole
// and not by its outline and eye alone.
//
// Cacos are drawn between the two sky layers: the far sky is behind them and
// only what the near layer leaves open is visible. Skulls and fires are drawn
// over both layers. Positions are sampled every kStep pixels over the places
// each can be (the layers scroll together, so the sky's own coordinates
// stand for every view offset).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "FileReading.h"

namespace assets_test {
namespace {

constexpr double kStandsOut = 20.0;
constexpr double kShareThatStandsOut = 0.7;
constexpr int kStep = 4;

struct Lab {
    double l, a, b;
};

double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(const Rgb& p) {
    const double r = Linear(p.r), g = Linear(p.g), b = Linear(p.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// The scene behind the enemies, in the sky's own 1024x480 coordinates.
class Backdrop {
  public:
    Backdrop() {
        const Bmp far = ReadBmp24(GameDir() / "data" / "sky3.bmp");
        const Bmp near = ReadBmp24(GameDir() / "data" / "sky4.bmp");
        if (!far.ok || !near.ok || far.width != near.width || far.height != near.height) {
            error_ = far.ok ? near.error : far.error;
            return;
        }
        width_ = far.width;
        height_ = far.height;
        for (size_t i = 0; i < far.pixels.size(); ++i) {
            far_.push_back(ToLab(far.pixels[i]));
            nearOpen_.push_back(near.pixels[i].IsKey());
            both_.push_back(nearOpen_.back() ? far_.back() : ToLab(near.pixels[i]));
        }
    }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    size_t At(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    bool NearOpen(int x, int y) const { return nearOpen_[At(x, y)]; }
    const Lab& Far(int x, int y) const { return far_[At(x, y)]; }
    const Lab& Both(int x, int y) const { return both_[At(x, y)]; }

  private:
    std::string error_;
    int width_ = 0, height_ = 0;
    std::vector<Lab> far_, both_;
    std::vector<bool> nearOpen_;
};

// One frame of a picture at its drawn size, the engine's way: each screen
// pixel takes the nearest picture pixel; key-blue pixels are not drawn.
struct Sprite {
    int width = 0, height = 0;
    std::vector<bool> drawn;
    std::vector<Lab> colour;
};

Sprite Shrunk(const Bmp& bmp, int frames, int frame, int width, int height) {
    const int fw = bmp.width / frames;
    Sprite s{width, height, {}, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = frame * fw + std::min(fw - 1, (2 * x + 1) * fw / (2 * width));
            const int sy = std::min(bmp.height - 1, (2 * y + 1) * bmp.height / (2 * height));
            const Rgb p = bmp.At(sx, sy);
            s.drawn.push_back(!p.IsKey());
            s.colour.push_back(ToLab(p));
        }
    }
    return s;
}

enum class Layer { BehindNearSky, OverBothSkies };

struct Case {
    const char* what;
    const char* file;
    int frames;
    int width, height;  // as drawn
    Layer layer;
    int top, bottom;  // the range of the sprite's top edge, in screen rows
};

// Screen row y is sky row y - 1 (the sky is drawn one row down).
const Case kCases[] = {
    // cacos rise from rows 300 to 499 to beyond the top
    {"caco", "c.bmp", 1, 64, 64, Layer::BehindNearSky, -63, 499},
    // they spit from rows 1 to 179
    {"spitting caco", "CacoAtack.bmp", 3, 64, 72, Layer::BehindNearSky, 1, 179},
    // skulls fly at rows 20 to 359
    {"skull", "skull.bmp", 2, 32, 54, Layer::OverBothSkies, 20, 359},
    {"charging skull, first size", "skullAtack.bmp", 1, 44, 44, Layer::OverBothSkies, 20, 359},
    {"charging skull, last size", "skullAtack.bmp", 1, 84, 84, Layer::OverBothSkies, 20, 359},
    // fires grow at rows 33 to 211, from 16 to 56 square
    {"fire, first size", "Fire.bmp", 1, 16, 16, Layer::OverBothSkies, 33, 211},
    {"fire, half grown", "Fire.bmp", 1, 36, 36, Layer::OverBothSkies, 33, 211},
    {"fire, last size", "Fire.bmp", 1, 56, 56, Layer::OverBothSkies, 33, 211},
};

struct Worst {
    double share = 2.0;  // above any share, so that the first position counts
    int x = 0, y = 0, frame = 0;
    size_t positions = 0;
};

// The lowest share of standing-out pixels over every sampled position of
// every frame; positions where less than a quarter of the sprite shows are
// left out (the enemy is mostly behind the hills there).
Worst WorstPosition(const Backdrop& sky, const Bmp& bmp, const Case& c) {
    Worst worst;
    for (int frame = 0; frame < c.frames; ++frame) {
        const Sprite s = Shrunk(bmp, c.frames, frame, c.width, c.height);
        const size_t drawn = static_cast<size_t>(std::count(s.drawn.begin(), s.drawn.end(), true));
        for (int top = c.top; top <= c.bottom; top += kStep) {
            for (int left = -c.width / 2; left < sky.Width() - c.width / 2; left += kStep) {
                size_t visible = 0, standing = 0;
                for (int y = 0; y < s.height; ++y) {
                    const int skyY = top + y - 1;
                    for (int x = 0; x < s.width; ++x) {
                        const int skyX = left + x;
                        const size_t i = static_cast<size_t>(y) * s.width + x;
                        if (!s.drawn[i] || !sky.Inside(skyX, skyY)) {
                            continue;
                        }
                        const bool behind = c.layer == Layer::BehindNearSky;
                        if (behind && !sky.NearOpen(skyX, skyY)) {
                            continue;
                        }
                        ++visible;
                        const Lab& back = behind ? sky.Far(skyX, skyY) : sky.Both(skyX, skyY);
                        standing += DeltaE(s.colour[i], back) >= kStandsOut;
                    }
                }
                if (visible * 4 < drawn) {
                    continue;
                }
                ++worst.positions;
                const double share = static_cast<double>(standing) / visible;
                if (share < worst.share) {
                    worst = {share, left, top, frame + 1, worst.positions};
                }
            }
        }
    }
    return worst;
}

TEST(Visibility, EveryEnemyAndFireStandsOutFromTheSkyWhereverItIs) {
    const Backdrop sky;
    ASSERT_TRUE(sky.Error().empty()) << sky.Error();
    for (const Case& c : kCases) {
        const Bmp bmp = ReadBmp24(GameDir() / "data" / c.file);
        ASSERT_TRUE(bmp.ok) << c.file << ": " << bmp.error;
        const Worst worst = WorstPosition(sky, bmp, c);
        std::printf(
            "%-28s least share standing out (delta E >= %.0f): %.3f at sky %d,%d, "
            "frame %d, of %zu positions\n",
            c.what, kStandsOut, worst.share, worst.x, worst.y - 1, worst.frame, worst.positions);
        EXPECT_GT(worst.positions, 0u) << c.what;
        EXPECT_GE(worst.share, kShareThatStandsOut)
            << c.what << " (" << c.file << ", frame " << worst.frame << ") at sky " << worst.x
            << "," << worst.y - 1 << ": " << worst.share << " of its pixels differ by delta E "
            << kStandsOut << " or more from the sky behind, " << kShareThatStandsOut << " wanted";
    }
}

}  // namespace
}  // namespace assets_test
