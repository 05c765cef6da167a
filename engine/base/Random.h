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
} // namespace sb
