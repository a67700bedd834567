/// @file Random.h
/// The one seedable random generator of the game, and private streams for
/// systems (effects) that must never take numbers from the game's sequence.
#pragma once

#include <cstdint>

namespace engine {

/// One xoshiro128** sequence, seeded through splitmix64: the same numbers
/// on every platform for the same seed.
class RandomStream {
public:
    /// The generator's fixed initial state.
    RandomStream() = default;
    explicit RandomStream(std::uint64_t seed);
    /// Raw 32 random bits.
    std::uint32_t NextU32();
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float value();

private:
    std::uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};

/// Deterministic on every platform, so a fixed seed replays the same game
/// everywhere.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// The seed last given to InitState (0 before any).
    static std::uint64_t seed();
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    /// Raw 32 random bits.
    static std::uint32_t NextU32();
    /// A seed for a private stream: the game's seed mixed with `salt`, so
    /// the stream follows --seed without drawing from the game's sequence.
    static std::uint64_t DerivedSeed(std::uint64_t salt);
};

}  // namespace engine
