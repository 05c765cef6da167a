#pragma once

#include "src/persistence/Inventory.h"
#include "src/persistence/TUTypeStrId.h"

#include <cstdint>
#include <string>

namespace sb {

// What the game counts in its inventory. Stored as integers; a value this build does not name is
// kept as it is.
enum class SavedDataTUCategory : std::int32_t {
    CURRENCY = 0,
    SKIN = 1,
    BEST_SCORE_DEFAULT = 10,
    PLAYER_LEVEL = 11,
};

template <>
const EnumInfo& EnumInfoOf<SavedDataTUCategory>();

// The game's inventory key.
struct SavedDataTUType : Inventory::TUTypeStrId<SavedDataTUCategory> {
    using TUTypeStrId::TUTypeStrId;

    static const SavedDataTUType CURRENCY;           // the soft-currency balance
    static const SavedDataTUType BEST_SCORE_DEFAULT; // the best score ever reached
    static const SavedDataTUType LEVEL_IDX;          // levels won, and the index of the next one
};

inline const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY, ""};
inline const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{SavedDataTUCategory::BEST_SCORE_DEFAULT, ""};
inline const SavedDataTUType SavedDataTUType::LEVEL_IDX{SavedDataTUCategory::PLAYER_LEVEL, ""};

} // namespace sb

template <>
struct std::hash<sb::SavedDataTUType> : std::hash<sb::Inventory::TUTypeStrId<sb::SavedDataTUCategory>> {};

namespace sb {

struct SavedDataTU : Inventory::TransactionUnit<SavedDataTUType> {
    using TransactionUnit::TransactionUnit;
    SavedDataTU() = default;
    SavedDataTU(SavedDataTUCategory category, std::string id, std::int64_t count)
        : TransactionUnit(SavedDataTUType(category, std::move(id)), count) {}
};

struct SavedDataTUList : Inventory::TransactionUnitList<SavedDataTU> {};

struct SavedDataInventory : Inventory::Inventory<SavedDataTUType> {};

} // namespace sb
