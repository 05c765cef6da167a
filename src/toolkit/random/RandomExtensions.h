#pragma once

#include "src/toolkit/random/RandomState.h"
#include "src/toolkit/random/SeededRandom.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sb {

// Uniform draws from a caller-owned seeded generator. Ranges that hold a single value return it
// without drawing, so the generator's sequence is left for the next caller.
struct RandomExtensions {
    // An integer between n1 and n2, both included, given in either order.
    static std::int32_t MinMax(SeededRandom& random, std::int32_t n1, std::int32_t n2);
    // A fraction from min (included) towards max.
    static float MinMax(SeededRandom& random, float min, float max);
    static bool Bool(SeededRandom& random);

    // A uniform index in [0, listCount - 1]; -1 (with an error logged) for an empty list.
    static std::int32_t ListIndex(SeededRandom& random, std::int32_t listCount);
    template <class C>
    static std::int32_t ListIndex(SeededRandom& random, const C& collection) {
        return ListIndex(random, static_cast<std::int32_t>(collection.size()));
    }
    // A uniform element of the list; null for an empty list.
    template <class T>
    static const T* ListElem(SeededRandom& random, const std::vector<T>& list) {
        const std::int32_t i = ListIndex(random, list);
        return i < 0 ? nullptr : &list[static_cast<std::size_t>(i)];
    }
    template <class T>
    static T* ListElem(SeededRandom& random, std::vector<T>& list) {
        const std::int32_t i = ListIndex(random, list);
        return i < 0 ? nullptr : &list[static_cast<std::size_t>(i)];
    }

    // The whole generator as bytes, and back. Restore refuses bytes that do not hold a saved generator.
    static RandomState Save(const SeededRandom& random);
    static std::optional<SeededRandom> Restore(const RandomState& state, std::string* error = nullptr);
};

} // namespace sb
