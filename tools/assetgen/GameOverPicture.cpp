// The game-over banner, building up over seven frames to the words
// "ИГРА ОКОНЧЕНА" in two lines.
#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "Shading.h"

namespace assetgen {

namespace {

constexpr int kW = 400, kH = 240;
const Rgba kEdge = FromHex(0x140404);

// The largest pixel size at which a line fits the width.
int FittingSize(FontFace& face, const std::u32string& text, int maxWidth, int maxSize) {
    int size = maxSize;
    for (; size > 8; size -= 2) {
        face.SetPixelSize(size);
        if (face.RenderLine(text).width <= maxWidth) {
            break;
        }
    }
    return size;
}

// Paints a text mask at (x, y) in a vertical gradient, with a dark rim.
void PaintText(Canvas& c, const TextBitmap& text, int x, int y, const Rgba& top,
               const Rgba& bottom) {
    Canvas layer(kW, kH);
    for (int ty = 0; ty < text.height; ++ty) {
        for (int tx = 0; tx < text.width; ++tx) {
            float a = text.At(tx, ty);
            int px = x + tx, py = y + ty;
            if (a <= 0.0f || px < 0 || py < 0 || px >= kW || py >= kH) {
                continue;
            }
            Rgba col = Mix(top, bottom, static_cast<float>(ty) / text.height);
            layer.At(px, py) = {col.r, col.g, col.b, a};
        }
    }
    layer.Outline(3.0f, kEdge);
    c.Draw(layer, 0, 0);
}

void Plate(Canvas& c, float openness) {
    // the plate opens from a thin line at the middle to its full height
    const float half = 100.0f * openness;
    const float cy = kH / 2.0f;
    c.Paint(Rect(8, cy - half, kW - 8, cy + half),
            VerticalGradient(cy - half, FromHex(0x8a1416), cy + half, FromHex(0x3a0608)));
    if (openness > 0.5f) {
        float b = half - 8.0f;
        const Rgba gold = FromHex(0xe0a030);
        c.Paint(Rect(16, cy - b, kW - 16, cy - b + 3), gold);
        c.Paint(Rect(16, cy + b - 3, kW - 16, cy + b), gold);
        c.Paint(Rect(16, cy - b, 19, cy + b), gold);
        c.Paint(Rect(kW - 19, cy - b, kW - 16, cy + b), gold);
    }
}

}  // namespace

Picture GameOverBanner(FontFace& bold) {
    // The words appear a few letters at a time, each line placed as it will
    // finally stand, so that the letters do not shift between frames.
    struct Line {
        std::u32string text;
        int size, x, y;
    };
    auto layout = [&](const std::u32string& text, int maxWidth, int maxSize, int centreY) {
        Line line{text, FittingSize(bold, text, maxWidth, maxSize), 0, 0};
        bold.SetPixelSize(line.size);
        TextBitmap full = bold.RenderLine(text);
        line.x = (kW - full.width) / 2;
        line.y = centreY - full.height / 2;
        return line;
    };
    const Line game = layout(U"ИГРА", 320, 92, 76);
    const Line over = layout(U"ОКОНЧЕНА", 352, 92, 166);
    auto paint = [&](Canvas& c, const Line& line, size_t letters, bool hot) {
        bold.SetPixelSize(line.size);
        TextBitmap part = bold.RenderLine(line.text.substr(0, letters));
        PaintText(c, part, line.x, line.y, hot ? FromHex(0xffffff) : FromHex(0xfff0a0),
                  hot ? FromHex(0xffc040) : FromHex(0xf09020));
    };
    std::vector<Picture> frames;
    for (int f = 1; f <= 7; ++f) {
        Canvas c(kW, kH);
        const float open[] = {0.06f, 0.45f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        Plate(c, open[f - 1]);
        if (f == 7) {
            // the finished banner glows: a hot halo behind the words
            for (const Line* line : {&game, &over}) {
                bold.SetPixelSize(line->size);
                TextBitmap t = bold.RenderLine(line->text);
                c.PaintInside(Ellipse(line->x + t.width / 2.0f, line->y + t.height / 2.0f,
                                      t.width * 0.62f, t.height * 0.9f),
                              RadialGradient(line->x + t.width / 2.0f, line->y + t.height / 2.0f,
                                             t.width * 0.62f, FromHex(0xff6a20, 0.9f),
                                             FromHex(0xd02a10, 0.5f), FromHex(0x8a1416, 0.0f)));
            }
        }
        if (f >= 4) {
            paint(c, game, 4, f == 7);
        }
        if (f >= 5) {
            paint(c, over, f == 5 ? 4 : 8, f == 7);
        }
        if (f == 7) {
            c.Outline(4.0f, FromHex(0xff5010));  // a last flare round the banner
        } else {
            c.Outline(2.5f, kEdge);
        }
        frames.push_back(FlattenKeyed(c, kEdge));
    }
    return Strip(frames);
}

std::vector<std::pair<std::string, Picture>> MakePictures(FontFace& bold) {
    return {
        {"sky3.bmp", FarSky()},       {"sky4.bmp", NearSky()},
        {"krest.bmp", Crosshair()},   {"c.bmp", Caco()},
        {"sh1.bmp", GunAtRest()},     {"shoot.bmp", GunFiring()},
        {"skull.bmp", Skull()},       {"skullAtack.bmp", SkullCharge()},
        {"head.bmp", Head()},         {"CacoAtack.bmp", CacoAttack()},
        {"bullet.bmp", Bullet()},     {"GameOver.bmp", GameOverBanner(bold)},
        {"CacoDie.bmp", CacoDeath()}, {"LostDie.bmp", SkullDeath()},
        {"FireDie.bmp", FireDeath()}, {"Fire.bmp", Fireball()},
    };
}

}  // namespace assetgen
