/// @file RandomTest.cpp
/// The seedable generator replays and keeps its ranges.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Random.h"

namespace engine {
namespace {

// Seeds the shared generator through InitState and compares whole runs of fifty draws, so one
// differing value is enough to tell seeds 7 and 8 apart. The integer range leaves out its upper
// bound, while the float range may reach it.
TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    auto draw = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 6));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
    for (int v : draw(3)) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 6);
    }
    // An empty integer range yields its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        float f = Random::Range(2.f, 3.f);
        EXPECT_GE(f, 2.f);
        EXPECT_LE(f, 3.f);
    }
}

}  // namespace
}  // namespace engine
