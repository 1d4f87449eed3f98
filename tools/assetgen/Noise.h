// Deterministic pseudo-random numbers and value noise for the generator.
// Nothing here depends on the standard library's random engines, so the
// same program always draws the same pictures and sounds.
#pragma once

#include <cstdint>

namespace assetgen {

// A small, fast generator (xorshift-multiply), seeded explicitly.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next();
    float Unit();                     // 0 <= v < 1
    float Range(float lo, float hi);  // lo <= v < hi
    int Below(int n);                 // 0..n-1
    float Signed() { return Range(-1.0f, 1.0f); }

  private:
    uint64_t state_;
};

uint32_t Hash2(int x, int y, uint32_t seed);
// Smooth value noise in 0..1 on an integer lattice.
float ValueNoise(float x, float y, uint32_t seed);
// Fractal sum of value noise, octaves halving in size, in 0..1.
float Fbm(float x, float y, int octaves, uint32_t seed);

}  // namespace assetgen
