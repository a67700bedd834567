/// @file Random.h
/// The one seedable random generator of the game.
#pragma once

#include <cstdint>

namespace engine {

/// Deterministic on every platform (xoshiro128**, seeded through splitmix64),
/// so a fixed seed replays the same game everywhere.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    /// Raw 32 random bits.
    static std::uint32_t NextU32();
};

}  // namespace engine
