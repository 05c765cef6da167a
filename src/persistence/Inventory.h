#pragma once

#include "src/persistence/SerializableDictionary.h"
#include "src/persistence/TransactionUnit.h"

#include <cstdint>
#include <limits>

namespace sb::Inventory {

// Counted items by key. Keys are never removed: a count paid down to 0 keeps its key, so the order
// of the saved pairs stays the order of first addition.
template <class K>
class Inventory : public SerializableDictionary<K, std::int64_t> {
public:
    // 0 for a key never added; adds nothing.
    std::int64_t GetCount(const K& type) const {
        const std::int64_t* count = this->Find(type);
        return count ? *count : 0;
    }
    void SetCount(const K& type, std::int64_t count) { this->Set(type, count); }

    void AddReward(const K& type, std::int64_t count) {
        if (std::int64_t* stored = this->Find(type))
            *stored = SaturatingAdd(*stored, count);
        else
            this->TryAdd(type, count);
    }
    void AddReward(const TransactionUnit<K>& unit) { AddReward(unit.type, unit.count); }
    template <class U>
    void AddRewards(const TransactionUnitList<U>& list) {
        for (const U& unit : list.content)
            AddReward(unit);
    }

    // A free unit is always affordable; otherwise the key must be there with enough.
    bool HasCost(const TransactionUnit<K>& unit) const {
        if (unit.count == 0)
            return true;
        const std::int64_t* stored = this->Find(unit.type);
        return stored && *stored >= unit.count;
    }
    // Takes the cost when it is affordable; changes nothing otherwise.
    bool PayCost(const TransactionUnit<K>& unit) {
        if (unit.count == 0)
            return true;
        if (!HasCost(unit))
            return false;
        std::int64_t* stored = this->Find(unit.type);
        *stored = SaturatingAdd(*stored, unit.count == std::numeric_limits<std::int64_t>::min()
                                             ? std::numeric_limits<std::int64_t>::max()
                                             : -unit.count);
        return true;
    }

private:
    // Counts clamp instead of wrapping: a wrapped balance would turn a fortune into a debt.
    static std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
        std::int64_t out;
        if (__builtin_add_overflow(a, b, &out))
            return b > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
        return out;
    }
};

} // namespace sb::Inventory
