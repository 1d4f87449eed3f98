// What the engine drew from the game data, read back from the capture of
// the composed scene: the far sky exactly as in its file, blue texts where
// the game writes them, and the key colour never drawn inside a sprite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/assets/FileReading.h"

namespace assets_test {
namespace {

struct Frame {
    std::string error;
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads the engine's captures: 8-bit RGB PNG whose zlib stream is made of
// stored (uncompressed) blocks.
Frame ReadCapture(const std::filesystem::path& path) {
    Frame f;
    const std::vector<uint8_t> b = ReadAll(path);
    if (b.size() < 33 || std::memcmp(b.data() + 1, "PNG", 3) != 0) {
        f.error = "not a PNG file";
        return f;
    }
    std::vector<uint8_t> z;
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t len = Be32(b, at);
        const std::string type(b.begin() + at + 4, b.begin() + at + 8);
        if (at + 12 + len > b.size()) {
            f.error = "chunk past the end";
            return f;
        }
        if (type == "IHDR") {
            f.width = static_cast<int>(Be32(b, at + 8));
            f.height = static_cast<int>(Be32(b, at + 12));
            if (b[at + 16] != 8 || b[at + 17] != 2) {
                f.error = "not 8-bit RGB";
                return f;
            }
        } else if (type == "IDAT") {
            z.insert(z.end(), b.begin() + at + 8, b.begin() + at + 8 + len);
        }
        at += 12 + len;
    }
    std::vector<uint8_t> raw;
    for (size_t at = 2; at + 5 <= z.size();) {
        const uint8_t header = z[at];
        if ((header & 6) != 0) {
            f.error = "a compressed deflate block";
            return f;
        }
        const uint32_t len = z[at + 1] | (z[at + 2] << 8);
        raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        at += 5 + len;
        if (header & 1) {
            break;
        }
    }
    const size_t stride = static_cast<size_t>(f.width) * 3;
    if (raw.size() < (stride + 1) * f.height) {
        f.error = "too few pixel bytes";
        return f;
    }
    std::vector<uint8_t> prev(stride, 0), row(stride);
    for (int y = 0; y < f.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0, up = prev[i], c = i >= 3 ? prev[i - 3] : 0;
            int pred = 0;
            switch (filter) {
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = up;
                    break;
                case 3:
                    pred = (a + up) / 2;
                    break;
                case 4: {
                    const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up),
                              pc = std::abs(p - c);
                    pred = pa <= pb && pa <= pc ? a : (pb <= pc ? up : c);
                    break;
                }
                default:
                    break;
            }
            row[i] = static_cast<uint8_t>(in[i] + pred);
        }
        for (int x = 0; x < f.width; ++x) {
            f.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        }
        prev = row;
    }
    return f;
}

bool Bluish(const Rgb& p) {
    return p.b > 180 && p.r < 110 && p.g < 110;
}

size_t BluishIn(const Frame& f, int x0, int y0, int x1, int y1) {
    size_t n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += Bluish(f.At(x, y));
        }
    }
    return n;
}

TEST(SceneCapture, ShowsTheGameDataAsDrawnByTheEngine) {
    const Frame f = ReadCapture(GALLERY_CAPTURE_DIR "/frame-2.png");
    ASSERT_TRUE(f.error.empty()) << f.error;
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);

    // The far sky is drawn 1:1 at (-192, 1) and the near sky is see-through
    // up there, so a free spot shows the far sky's own pixel.
    const Bmp sky = ReadBmp24(GameDir() / "data" / "sky3.bmp");
    ASSERT_TRUE(sky.ok) << sky.error;
    for (auto [x, y] : {std::pair{630, 130}, std::pair{20, 300}, std::pair{250, 20}}) {
        const Rgb want = sky.At(x + 192, y - 1), got = f.At(x, y);
        EXPECT_TRUE(want.r == got.r && want.g == got.g && want.b == got.b) << x << "," << y;
    }

    // The texts are drawn in blue over a sky and a parapet pale enough to
    // read them: "Очки:123" at the top left, "100" and the prompt below.
    EXPECT_GT(BluishIn(f, 4, 5, 110, 30), 100u) << "score text";
    EXPECT_GT(BluishIn(f, 72, 426, 150, 474), 200u) << "health number";
    EXPECT_GT(BluishIn(f, 250, 400, 430, 432), 200u) << "restart prompt";
    EXPECT_EQ(BluishIn(f, 250, 440, 420, 480), 0u) << "nothing blue below the prompt";

    // Inside a sprite's box the key colour is never drawn: the caco at
    // (60, 200) and the bullets.
    EXPECT_EQ(BluishIn(f, 60, 200, 124, 264), 0u) << "caco";
    EXPECT_EQ(BluishIn(f, 510, 399, 638, 479), 0u) << "bullets";
}

}  // namespace
}  // namespace assets_test
