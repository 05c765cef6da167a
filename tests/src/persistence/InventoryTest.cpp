/*
 * Pins down the player's inventory, an insertion-ordered map from a category and id to a 64-bit
 * count, together with the reward, cost and JSON forms around it. Rewards create or raise entries,
 * and costs are checked and then taken from them. For serialization the map is copied into two
 * parallel lists and later rebuilt from them, so key order, uniqueness and equal list lengths
 * matter as much as the counts.
 */
#include "src/persistence/RecordJson.h"
#include "src/persistence/SavedData.h"

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>

namespace sb {
namespace {

using Key = SavedDataTUType;
constexpr auto SKIN = SavedDataTUCategory::SKIN;

// Keys are set in the order given, and that becomes the inventory's order, which several tests
// below compare.
SavedDataInventory With(std::initializer_list<std::pair<Key, std::int64_t>> counts) {
    SavedDataInventory inventory;
    for (const auto& [key, count] : counts)
        inventory.SetCount(key, count);
    return inventory;
}

TEST(InventoryTest, SharedKeysAreTheirCategoryWithAnEmptyId) {
    EXPECT_EQ(Key::CURRENCY, Key(SavedDataTUCategory::CURRENCY, ""));
    EXPECT_EQ(Key::BEST_SCORE_DEFAULT, Key(SavedDataTUCategory::BEST_SCORE_DEFAULT, ""));
    EXPECT_EQ(Key::LEVEL_IDX, Key(SavedDataTUCategory::PLAYER_LEVEL, ""));
    // Records store the category as its number, so changing one of these values would give the
    // keys in existing saves another meaning.
    EXPECT_EQ(static_cast<int>(SavedDataTUCategory::CURRENCY), 0);
    EXPECT_EQ(static_cast<int>(SavedDataTUCategory::SKIN), 1);
    EXPECT_EQ(static_cast<int>(SavedDataTUCategory::BEST_SCORE_DEFAULT), 10);
    EXPECT_EQ(static_cast<int>(SavedDataTUCategory::PLAYER_LEVEL), 11);
}

TEST(InventoryTest, KeysAreEqualByCategoryAndExactIdAndHashAlike) {
    struct Case {
        Key a, b;
        bool equal;
    };
    // Ids are compared exactly: letter case and a trailing space make a different key, and an
    // equal empty id does not join two categories.
    const Case cases[] = {
        {Key(SKIN, "neon"), Key(SKIN, "neon"), true},
        {Key(SKIN, "neon"), Key(SKIN, "Neon"), false},
        {Key(SKIN, "neon"), Key(SKIN, "neon "), false},
        {Key(SKIN, ""), Key::CURRENCY, false},
        {Key::CURRENCY, Key(SavedDataTUCategory::CURRENCY, ""), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.id << " / " << c.b.id;
        EXPECT_EQ(c.a != c.b, !c.equal);
        // Only equal keys owe each other the same hash. Unequal keys may collide, so nothing is
        // asked of them.
        if (c.equal) {
            EXPECT_EQ(std::hash<Key>{}(c.a), std::hash<Key>{}(c.b));
        }
    }
    // Four keys go in, but the repeated skin "a" collapses, which needs equality and hash to
    // agree.
    const std::unordered_set<Key> set = {Key::CURRENCY, Key::LEVEL_IDX, Key(SKIN, "a"), Key(SKIN, "a")};
    EXPECT_EQ(set.size(), 3u);
}

TEST(InventoryTest, MissingKeysEqualEachOtherAndNoPresentKey) {
    const std::optional<Key> none, alsoNone, currency = Key::CURRENCY;
    EXPECT_TRUE(none == alsoNone);
    EXPECT_FALSE(none != alsoNone);
    EXPECT_FALSE(none == currency);
    EXPECT_TRUE(currency != none);
    EXPECT_TRUE(currency == Key::CURRENCY);
}

// Reading must not insert, or a mere lookup would add a zero entry to the next saved record.
TEST(InventoryTest, GetCountOfAKeyNeverAddedIsZeroAndAddsNothing) {
    SavedDataInventory inventory;
    EXPECT_EQ(inventory.GetCount(Key::CURRENCY), 0);
    EXPECT_EQ(inventory.Count(), 0u);
    EXPECT_FALSE(inventory.ContainsKey(Key::CURRENCY));
}

TEST(InventoryTest, RewardsAddToTheCountOrCreateTheKeyLast) {
    SavedDataInventory inventory = With({{Key::LEVEL_IDX, 2}});
    inventory.AddReward(Key::LEVEL_IDX, 1);
    inventory.AddReward(SavedDataTU(SavedDataTUCategory::CURRENCY, "", 25));
    SavedDataTUList list;
    // A negative count in a reward list is subtracted: currency goes 25 + 5 - 10 = 20. It was
    // created by the single reward before this list, so it stays ahead of the skin.
    list.content = {SavedDataTU(Key::CURRENCY, 5), SavedDataTU(SKIN, "neon", 1),
                    SavedDataTU(Key::CURRENCY, -10)};
    inventory.AddRewards(list);

    EXPECT_EQ(inventory.GetCount(Key::LEVEL_IDX), 3);
    EXPECT_EQ(inventory.GetCount(Key::CURRENCY), 20);
    EXPECT_EQ(inventory.GetCount(Key(SKIN, "neon")), 1);
    ASSERT_EQ(inventory.Pairs().size(), 3u);
    EXPECT_EQ(inventory.Pairs()[0].first, Key::LEVEL_IDX);
    EXPECT_EQ(inventory.Pairs()[1].first, Key::CURRENCY);
    EXPECT_EQ(inventory.Pairs()[2].first, Key(SKIN, "neon"));
}

TEST(InventoryTest, CountsClampInsteadOfWrapping) {
    // One below the maximum plus 10 would pass the limit by 9, and signed overflow is undefined
    // behaviour in C++, so the sum has to stop at the maximum.
    SavedDataInventory inventory = With({{Key::CURRENCY, std::numeric_limits<std::int64_t>::max() - 1}});
    inventory.AddReward(Key::CURRENCY, 10);
    EXPECT_EQ(inventory.GetCount(Key::CURRENCY), std::numeric_limits<std::int64_t>::max());
}

struct CostCase {
    const char* what;
    std::optional<std::int64_t> stored; // nullopt: key absent
    std::int64_t cost;
    bool has;
    bool paid;
    std::optional<std::int64_t> after; // nullopt: key still absent
};

TEST(InventoryTest, HasCostAndPayCost) {
    // A cost is payable when the stored count is at least as large, and an absent key counts as 0.
    // A refused payment changes nothing, and a free one does not create the key. In the last row
    // neighbouring doubles are 128 apart, so arithmetic through a double would lose the 1.
    const CostCase cases[] = {
        {"free on an absent key", std::nullopt, 0, true, true, std::nullopt},
        {"free on a present key", 5, 0, true, true, 5},
        {"positive on an absent key", std::nullopt, 1, false, false, std::nullopt},
        {"less than stored", 50, 20, true, true, 30},
        {"exactly the stored count", 20, 20, true, true, 0},
        {"more than stored", 19, 20, false, false, 19},
        {"on a zero count", 0, 1, false, false, 0},
        {"a tick-sized balance", 638'000'000'000'000'000, 1, true, true, 637'999'999'999'999'999},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.what);
        SavedDataInventory inventory;
        if (c.stored)
            inventory.SetCount(Key::CURRENCY, *c.stored);
        const SavedDataTU unit(Key::CURRENCY, c.cost);
        // HasCost is asked first because a successful PayCost lowers the count it looks at.
        EXPECT_EQ(inventory.HasCost(unit), c.has);
        EXPECT_EQ(inventory.PayCost(unit), c.paid);
        EXPECT_EQ(inventory.ContainsKey(Key::CURRENCY), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(inventory.GetCount(Key::CURRENCY), *c.after);
        }
    }
}

TEST(InventoryTest, PayingDownToZeroKeepsTheKeyInItsPlace) {
    SavedDataInventory inventory = With({{Key::CURRENCY, 10}, {Key::LEVEL_IDX, 4}});
    ASSERT_TRUE(inventory.PayCost(SavedDataTU(Key::CURRENCY, 10)));
    ASSERT_EQ(inventory.Pairs().size(), 2u);
    // A spent entry stays at 0 instead of being removed. Otherwise the next reward would add the
    // key again at the end and change the order in the saved file.
    EXPECT_EQ(inventory.Pairs()[0], std::make_pair(Key::CURRENCY, std::int64_t{0}));
}

TEST(InventoryTest, TheSerializationListsFollowTheDictionaryAndRebuildIt) {
    SavedDataInventory inventory = With({{Key::LEVEL_IDX, 3}, {Key::CURRENCY, 40}});
    // The lists are not kept in step with the map. They are filled here, so they must be refreshed
    // before anything reads them.
    inventory.OnBeforeSerialize();
    EXPECT_EQ(inventory.keys, (std::vector<Key>{Key::LEVEL_IDX, Key::CURRENCY}));
    EXPECT_EQ(inventory.values, (std::vector<std::int64_t>{3, 40}));

    SavedDataInventory rebuilt;
    // The rebuild has to replace the old content, not add to it; a surviving "stale" entry would
    // make the final comparison fail.
    rebuilt.SetCount(Key(SKIN, "stale"), 1);
    rebuilt.keys = inventory.keys;
    rebuilt.values = inventory.values;
    rebuilt.OnAfterDeserialize();
    EXPECT_EQ(rebuilt, inventory);
}

TEST(InventoryTest, UnequalListsOrARepeatedKeyFailTheRebuild) {
    SavedDataInventory inventory;
    inventory.keys = {Key::LEVEL_IDX, Key::CURRENCY, Key::BEST_SCORE_DEFAULT};
    inventory.values = {3, 40};
    // Caught by hand because the message is checked as well as the type; it reaches players' logs
    // as part of the load error.
    try {
        inventory.OnAfterDeserialize();
        ADD_FAILURE() << "no error";
    } catch (const SerializationError& e) {
        EXPECT_STREQ(e.what(),
                     "there are 3 keys and 2 values after deserialization. Make sure that both key and "
                     "value types are serializable.");
    }
    // The lengths now match, so the repeated CURRENCY is what fails. Neither it nor LEVEL_IDX,
    // which come before the repeat, may be left in the inventory.
    inventory.keys = {Key::CURRENCY, Key::LEVEL_IDX, Key::CURRENCY};
    inventory.values = {1, 2, 3};
    EXPECT_THROW(inventory.OnAfterDeserialize(), SerializationError);
    EXPECT_EQ(inventory.Count(), 0u);
}

TEST(InventoryTest, UnitsAndListsAreRecordsToo) {
    SavedDataTUList list;
    list.content = {SavedDataTU(SKIN, "neon", 2)};
    EXPECT_EQ(RecordJson::ToText(list), R"({"content":[{"type":{"type":1,"id":"neon"},"count":2}]})");
    SavedDataTUList back;
    std::string error;
    ASSERT_TRUE(RecordJson::FromText(RecordJson::ToText(list), back, error)) << error;
    EXPECT_EQ(back, list);
}

} // namespace
} // namespace sb
