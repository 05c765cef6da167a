#include "src/toolkit/random/SeededRandom.h"

namespace sb {

std::int64_t SeededRandom::Next(std::int64_t maxExclusive) {
    if (maxExclusive <= 1)
        return 0;
    const auto bound = static_cast<std::uint64_t>(maxExclusive);
    // Rejection keeps every value equally likely; the loop runs more than once with a chance below
    // one half, and always the same number of times for the same state.
    if (bound <= (std::uint64_t{1} << 32)) {
        const std::uint64_t span = std::uint64_t{1} << 32;
        const std::uint64_t limit = span - span % bound;
        for (;;) {
            const std::uint64_t r = NextUInt32();
            if (r < limit)
                return static_cast<std::int64_t>(r % bound);
        }
    }
    // Ranges past 32 bits (sums of many large weights) take two outputs per try.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    for (;;) {
        const std::uint64_t hi = NextUInt32();
        const std::uint64_t r = (hi << 32) | NextUInt32();
        if (r < limit)
            return static_cast<std::int64_t>(r % bound);
    }
}

double SeededRandom::NextDouble() {
    const std::uint64_t a = NextUInt32() >> 5; // 27 bits
    const std::uint64_t b = NextUInt32() >> 6; // 26 bits
    return static_cast<double>((a << 26) | b) * (1.0 / 9007199254740992.0);
}

} // namespace sb
