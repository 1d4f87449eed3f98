/*
 * Draws come from one shared Mersenne Twister unless a replacement source is set, which then
 * answers them instead.
 */
#include "world/Random.h"

#include <cassert>
#include <random>
#include <utility>

namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator;
    return generator;
}

std::function<int32_t(int32_t)>& Override() {
    static std::function<int32_t(int32_t)> source;
    return source;
}

}  // namespace

void SeedRandom(uint64_t seed) {
    Generator().seed(seed);
}

int32_t RandomBelow(int32_t n) {
    if (Override()) {
        int32_t value = Override()(n);
        assert(value >= 0 && value < (n > 1 ? n : 1) && "a scripted draw out of its range");
        return value;
    }
    // Returns without advancing the generator; an n of 0 would otherwise give the invalid range 0
    // to -1.
    if (n <= 1) {
        return 0;
    }
    // Both bounds are inclusive, so n = 5 draws 0 to 4.
    std::uniform_int_distribution<int32_t> draw(0, n - 1);
    return draw(Generator());
}

void SetRandomOverrideForTests(std::function<int32_t(int32_t n)> source) {
    Override() = std::move(source);
}
