#pragma once

#include "engine/base/Reflect.h"

#include <cstdint>

namespace sb {

// One weighted entry of a pool drawn with RandomPoolUtils. Entries with a weight below 1 are never drawn.
template <class T>
struct RandomPoolElement {
    T element{};
    std::int32_t weight = 1;

    void Reflect(Reflector& r) {
        r.Field("element", element);
        r.Field("weight", weight);
    }
};

} // namespace sb
