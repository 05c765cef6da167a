#pragma once

#include "engine/base/Reflect.h"

#include <cstdint>
#include <vector>

namespace sb::Inventory {

// A count of one inventory key: a price, a reward.
template <class K>
struct TransactionUnit {
    K type{};
    std::int64_t count = 0;

    TransactionUnit() = default;
    TransactionUnit(K type_, std::int64_t count_) : type(std::move(type_)), count(count_) {}

    void Reflect(Reflector& r) {
        r.Field("type", type);
        r.Field("count", count);
    }
    friend bool operator==(const TransactionUnit&, const TransactionUnit&) = default;
};

// Several units handed over together (a bundle of rewards).
template <class U>
struct TransactionUnitList {
    std::vector<U> content;

    void Reflect(Reflector& r) { r.Field("content", content); }
    friend bool operator==(const TransactionUnitList&, const TransactionUnitList&) = default;
};

} // namespace sb::Inventory
