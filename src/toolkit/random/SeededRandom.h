#pragma once

#include <cstdint>
#include <random>

namespace sb {

// A deterministic generator for draws that must repeat: the same seed gives the same numbers on
// every platform and build. The engine is the standard's mt19937 (its output is fixed by the
// standard); the integer and fraction draws on top of it are our own, because the standard
// distributions differ between library versions.
class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    // Signed seeds (level seeds) use their two's-complement bits.
    static SeededRandom FromSigned(std::int32_t seed) {
        return SeededRandom(static_cast<std::uint32_t>(seed));
    }

    // The engine's raw 32-bit output.
    std::uint32_t NextUInt32() { return static_cast<std::uint32_t>(engine_()); }
    // A non-negative integer in [0, 2^31 - 1].
    std::int32_t Next() { return static_cast<std::int32_t>(NextUInt32() >> 1); }
    // A uniform integer in [0, maxExclusive); 0 without drawing when the range holds one value or none.
    std::int64_t Next(std::int64_t maxExclusive);
    // A uniform fraction in [0, 1) with 53 random bits.
    double NextDouble();

    const std::mt19937& Engine() const { return engine_; }
    std::mt19937& Engine() { return engine_; }

    friend bool operator==(const SeededRandom& a, const SeededRandom& b) { return a.engine_ == b.engine_; }

private:
    std::mt19937 engine_;
};

} // namespace sb
