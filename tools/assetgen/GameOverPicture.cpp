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

// Renders a line at the largest size whose width fits.
TextBitmap FittedLine(FontFace& face, const std::u32string& text, int maxWidth, int maxSize) {
    for (int size = maxSize; size > 8; size -= 2) {
        face.SetPixelSize(size);
        TextBitmap t = face.RenderLine(text);
        if (t.width <= maxWidth) {
            return t;
        }
    }
    return face.RenderLine(text);
}

// Paints a text mask at (x, y), `shown` of it from the left, with a dark rim.
void PaintText(Canvas& c, const TextBitmap& text, int x, int y, float shown, const Rgba& top,
               const Rgba& bottom) {
    Canvas layer(kW, kH);
    const int visible = static_cast<int>(std::ceil(text.width * shown));
    for (int ty = 0; ty < text.height; ++ty) {
        for (int tx = 0; tx < visible; ++tx) {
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
    const TextBitmap game = FittedLine(bold, U"ИГРА", 330, 84);
    const TextBitmap over = FittedLine(bold, U"ОКОНЧЕНА", 340, 84);
    const int gameX = (kW - game.width) / 2, gameY = 26 + (86 - game.height) / 2;
    const int overX = (kW - over.width) / 2, overY = 124 + (86 - over.height) / 2;
    const Rgba gold = FromHex(0xfff0a0), amber = FromHex(0xf09020);
    std::vector<Picture> frames;
    for (int f = 1; f <= 7; ++f) {
        Canvas c(kW, kH);
        const float open[] = {0.06f, 0.45f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        Plate(c, open[f - 1]);
        if (f >= 4) {
            PaintText(c, game, gameX, gameY, f == 4 ? 0.5f : 1.0f, gold, amber);
        }
        if (f >= 6) {
            PaintText(c, over, overX, overY, f == 6 ? 0.55f : 1.0f, gold, amber);
        }
        if (f == 7) {
            // a last flare around the words
            c.Outline(4.0f, FromHex(0xff5010));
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
