// The spat fireball and its fizzling burst.
#include <cmath>

#include "FlameShapes.h"
#include "Pictures.h"
#include "Shading.h"

namespace assetgen {

namespace {

const Rgba kEdge = FromHex(0x3a0804);

}  // namespace

Picture Fireball() {
    // The ball is painted last so that it covers the round bases of the tongues, which lie within
    // its radius of 42; the tips, at y 2 to 12, rise above it.
    return KeyedSprite(112, 112, 2.5f, kEdge, [](Canvas& c) {
        // a few tongues licking upward behind the ball
        FlameTongue(c, 40, 56, 26, 6, 22, FromHex(0xd03010), FromHex(0xff9a20));
        FlameTongue(c, 58, 50, 60, 2, 24, FromHex(0xd03010), FromHex(0xffb030));
        FlameTongue(c, 74, 58, 90, 12, 20, FromHex(0xd03010), FromHex(0xff9a20));
        FireBall(c, 56, 62, 42, 0.3f, 3);
    });
}

Picture FireDeath() {
    const int w = 186, h = 180;
    const float cx = w / 2.0f, cy = h / 2.0f;
    std::vector<Picture> frames;
    frames.push_back(KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) {
        for (int i = 0; i < 8; ++i) {
            float a = 6.2832f * i / 8.0f + 0.3f;
            // The tips reach 80 sideways and 76 up or down, inside the half sizes of 93 and 90.
            FlameTongue(c, cx, cy, cx + std::cos(a) * 80, cy + std::sin(a) * 76, 30,
                        FromHex(0xff6a10), FromHex(0xffe080));
        }
        FireBall(c, cx, cy, 48, 0.4f, 11);
    }));
    frames.push_back(KeyedSprite(w, h, 2.5f, kEdge, [&](Canvas& c) {
        SmokePuff(c, cx, cy, 70, 0.85f, 12);
        FireBall(c, cx, cy, 34, 0.6f, 13);
        Sparks(c, cx, cy, 40, 86, 16, 2.5f, 14);
    }));
    // The fire is gone by now, after shrinking from radius 48 to 34; thinner smoke stands 10
    // pixels higher, as y grows downward.
    frames.push_back(KeyedSprite(w, h, 2.0f, kEdge, [&](Canvas& c) {
        SmokePuff(c, cx, cy - 10, 60, 0.6f, 15);
        Sparks(c, cx, cy, 60, 88, 12, 1.8f, 16);
    }));
    return Strip(frames);
}

}  // namespace assetgen
