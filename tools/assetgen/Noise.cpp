/*
 * Two sources of repeatable randomness. Rng steps a single 64-bit state, so its results depend on
 * the order of the draws. Hash2 keeps no state: it maps a lattice point and seed to fixed bits,
 * which ValueNoise blends across a cell and Fbm sums over octaves.
 */
#include "Noise.h"

#include <cmath>

namespace assetgen {

uint64_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

float Rng::Unit() {
    // The shift leaves 24 bits, which a float holds exactly, so the largest result is just under
    // 1.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Unit();
}

int Rng::Below(int n) {
    return static_cast<int>(Next() % static_cast<uint64_t>(n));
}

uint32_t Hash2(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

namespace {

float Lattice(int x, int y, uint32_t seed) {
    return static_cast<float>(Hash2(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Fade(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
    // Floor, not a plain cast, keeps cells even below zero: x = -0.25 gives cell -1 and fraction
    // 0.75.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = Fade(x - ix), fy = Fade(y - iy);
    float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float Fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    // Three octaves weigh 1.75 in all; octaves must be at least 1.
    return sum / total;
}

}  // namespace assetgen
