/*
 * Feeds the float and integer draws from one shared generator, so each draw changes what later
 * ones return. It starts from random_device on first use; Seed replaces its whole state, after
 * which the same calls give the same values. There is no lock around it.
 */
#include "engine/base/Random.h"

#include <random>

namespace sb::Random {

namespace {

// splitmix64 seeds a xoshiro-style state; simple, fast, and the same on every platform.
struct Source {
    std::uint64_t s[4];
    void Seed(std::uint64_t seed) {
        for (auto& v : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            v = z ^ (z >> 31);
        }
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Source& Shared() {
    static Source source = [] {
        Source s;
        s.Seed(std::random_device{}());
        return s;
    }();
    return source;
}

} // namespace

float Value() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
    // 1.
    return static_cast<float>(Shared().Next() >> 40) * (1.0f / 16777216.0f);
}

float Range(float min, float max) {
    return min + (max - min) * Value();
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Widened first, since the difference can overflow an int. Range(5, 8) has span 3, remainders
    // 0 to 2 and results 5 to 7.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Shared().Next() % span));
}

void Seed(std::uint64_t seed) {
    Shared().Seed(seed);
}

} // namespace sb::Random
