// The game's generator itself, without the scripted draws of the handlers'
// tests.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "world/Random.h"

namespace {

TEST(Random, ADrawOverOneValueGivesZero) {
    SeedRandom(12345);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(RandomBelow(1), 0);
    }
}

TEST(Random, DrawsCoverTheirWholeRangeAndNothingElse) {
    SeedRandom(99);
    for (int32_t n : {2, 5, 30, 200}) {
        std::set<int32_t> seen;
        // The number of draws grows with the range, 400 for n = 2 and 40000 for n = 200, so each
        // value is expected about 200 times and a missing one is no accident.
        for (int i = 0; i < 200 * n; ++i) {
            int32_t value = RandomBelow(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            seen.insert(value);
        }
        // The values are already known to lie in 0 to n - 1, so n different ones mean that each
        // came up.
        EXPECT_EQ(seen.size(), static_cast<size_t>(n)) << "n = " << n;
    }
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    SeedRandom(7);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(RandomBelow(1000));
    }
    SeedRandom(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(RandomBelow(1000), first[static_cast<size_t>(i)]);
    }
}

TEST(Random, TheOverrideTakesTheDrawsAndGivesThemBack) {
    SeedRandom(3);
    std::vector<int32_t> seeded;
    for (int i = 0; i < 20; ++i) {
        seeded.push_back(RandomBelow(1000));
    }

    // This override answers with the largest value a draw may give, 4 for a range of 5.
    SetRandomOverrideForTests([](int32_t n) { return n - 1; });
    EXPECT_EQ(RandomBelow(5), 4);
    EXPECT_EQ(RandomBelow(1000), 999);
    // An empty override clears the old one: the seeded draws come back.
    SetRandomOverrideForTests({});
    // Seeding again makes the two lists comparable whether or not the overridden draws moved the
    // generator on.
    SeedRandom(3);
    std::vector<int32_t> after;
    for (int i = 0; i < 20; ++i) {
        after.push_back(RandomBelow(1000));
    }
    EXPECT_EQ(after, seeded);
}

}  // namespace
