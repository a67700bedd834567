/// @file Random.cpp
#include "platform/engine/core/Random.h"

namespace engine {
namespace {

/// The game's own sequence: the generator's fixed state until a seed is given.
RandomStream g_stream;
std::uint64_t g_seed = 0;

// `k` must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined; the callers
// here pass 7 and 11.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Moves the caller's `x` on by a fixed step and scrambles a copy, so repeated calls on one
// variable give a series of different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero through every shift, xor and rotation in NextU32, and the
    // stream would return 0 for good.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomStream::NextU32() {
    std::uint32_t* s = s_;
    // The result comes from the state before it is stepped; the products wrap modulo 2^32.
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before `s[1]` is overwritten below; the order of the xors is part of the sequence.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span from INT_MIN to INT_MAX does not fit an int.
    std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift: unbiased enough for game use and identical everywhere.
    std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    // For Range(10, 14) the span is 4; a draw of 0x80000000 gives r = 2 and the result 12.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float RandomStream::value() {
    // The top 24 bits fit a float exactly, and dividing by the largest of them makes 1 reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

void Random::InitState(std::uint64_t seed) {
    g_stream = RandomStream(seed);
    g_seed = seed;
}

std::uint64_t Random::seed() {
    return g_seed;
}

std::uint32_t Random::NextU32() {
    return g_stream.NextU32();
}

int Random::Range(int minInclusive, int maxExclusive) {
    return g_stream.Range(minInclusive, maxExclusive);
}

float Random::value() {
    return g_stream.value();
}

float Random::Range(float minInclusive, float maxInclusive) {
    return g_stream.Range(minInclusive, maxInclusive);
}

std::uint64_t Random::DerivedSeed(std::uint64_t salt) {
    // Works on a local copy, so neither the stored seed nor the game's sequence moves, and equal
    // salts give equal results.
    std::uint64_t x = g_seed ^ (salt * 0xD6E8FEB86659FD93ull);
    const std::uint64_t mixed = SplitMix(x);
    return mixed == 0 ? 1 : mixed;
}

}  // namespace engine
