#pragma once

#include <cstdint>

namespace sb {

// The engine's shared unseeded random source. Tests seed it to make draws repeatable.
namespace Random {

float Value();                        // a fraction in [0, 1)
float Range(float min, float max);    // in [min, max]
int Range(int min, int maxExclusive); // in [min, maxExclusive); min when the range is empty
void Seed(std::uint64_t seed);

} // namespace Random

// A small, cheap generator with a state of its own, for what must not draw from the shared source
// (looks and decor made in code): the same seed always gives the same numbers.
class HashRandom {
public:
    explicit HashRandom(std::uint32_t seed) : state_(seed) {}
    float Next() { // a fraction in [0, 1)
        state_ = state_ * 1664525u + 1013904223u;
        std::uint32_t x = state_;
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};
} // namespace sb
