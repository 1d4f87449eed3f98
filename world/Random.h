// The game's one pseudo-random generator. Start-up seeds it once from the
// high-resolution counter; every random number of the game is one uniform
// draw from it, taken in the order each handler states.
#pragma once

#include <cstdint>
#include <functional>

void SeedRandom(uint64_t seed);

// One uniform draw from 0 to n - 1. A draw over a single value gives 0 (and
// so, defensively, does a draw over no value at all).
int32_t RandomBelow(int32_t n);

// Tests may take over the draws: the function receives n and returns the
// value to use. An empty function gives the generator back.
void SetRandomOverrideForTests(std::function<int32_t(int32_t n)> source);
