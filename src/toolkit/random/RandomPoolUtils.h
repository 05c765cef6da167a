#pragma once

#include "src/toolkit/random/SeededRandom.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace sb {

// Weighted draws from lists of RandomPoolElement (or any record with `element` and `weight`). The
// order of the entries and the walk below fix which element a seed yields, so levels drawn from
// pools stay the same for the same seed.
struct RandomPoolUtils {
    // The sum of every weight, zero and negative ones included.
    template <class Elem>
    static std::int64_t getPoolMaxValue(const std::vector<Elem>& pool) {
        std::int64_t total = 0;
        for (const Elem& e : pool)
            total += e.weight;
        return total;
    }

    // The element that a drawn value `a` picks: the first entry with a weight of 1 or more whose running
    // weight reaches `a`; none when the walk ends first. An empty element (a missing template) is skipped.
    template <class Elem>
    static auto ElementForDraw(const std::vector<Elem>& pool, std::int64_t a)
        -> std::optional<decltype(Elem::element)> {
        std::int64_t running = 0;
        for (const Elem& e : pool) {
            if (e.weight < 1 || !IsPresent(e.element))
                continue;
            running += e.weight;
            if (running >= a)
                return e.element;
        }
        return std::nullopt;
    }

    // Draws one integer in [0, total] from the generator and returns the entry it picks. A pool whose
    // weights sum to less than zero draws from [0, 0].
    template <class Elem>
    static auto DrawElementFromPool(SeededRandom& random, const std::vector<Elem>& pool)
        -> std::optional<decltype(Elem::element)> {
        const std::int64_t total = getPoolMaxValue(pool);
        const std::int64_t a = random.Next((total < 0 ? 0 : total) + 1);
        return ElementForDraw(pool, a);
    }

private:
    template <class T>
    static bool IsPresent(const T& element) {
        // Numbers and enumerations are always present; handles and references are when they are set.
        if constexpr (!std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
                      std::is_constructible_v<bool, const T&>)
            return static_cast<bool>(element);
        else
            return true;
    }
};

} // namespace sb
