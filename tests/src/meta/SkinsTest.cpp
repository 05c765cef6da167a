#include "src/ambiance/AmbianceController.h"
#include "src/services/ABFeatures.h"
#include "tests/support/AppFixture.h"

#include <gmock/gmock.h>

namespace sb {
namespace {

using Kind = AchievementType;

class SkinsTest : public testing::AppTest {
protected:
    SkinsTest() {
        ambiance = controllers->AddComponent<AmbianceController>();
        achievementDefs->achievements = {{"balls_10", "p.balls_10", Kind::TOTAL_BALLS_LAUNCHED, 10},
                                         {"games_3", "p.games_3", Kind::TOTAL_GAME_COUNT, 3}};
        free = Cannon("canon_free", "", 0);
        byAchievement = Cannon("canon_balls", "balls_10", 0);
        bought = Cannon("canon_gold", "", 500);
        both = Cannon("canon_both", "games_3", 300);
        broken = Cannon("canon_broken", "no_such_achievement", 0);
        meta->cannonSkins = {free, byAchievement, bought, both, broken};
        meta->cannonSkinsLess = {bought, free};
        ambFree = Ambiance("amb_day", "", 0, {"day_a", "day_b"});
        ambGames = Ambiance("amb_night", "games_3", 0, {"night_a"});
        ambFeature = Ambiance("amb_winter", "", 0, {"winter_a"});
        ambFeature->featureOnly = "Winter_Feature";
        meta->ambiancesSkins = {ambFree, ambGames, ambFeature};
    }

    AssetRef<CannonSkinDef> Cannon(const std::string& name, const std::string& achievement, int cost) {
        auto skin = std::make_shared<CannonSkinDef>();
        skin->SetName(name);
        skin->unlockAchievementId = achievement;
        skin->purchaseCost = cost;
        return AssetRef<CannonSkinDef>(skin, "defs/skins/" + name);
    }
    AssetRef<AmbianceSkinDef> Ambiance(const std::string& name, const std::string& achievement, int cost,
                                       const std::vector<std::string>& ambiances) {
        auto skin = std::make_shared<AmbianceSkinDef>();
        skin->SetName(name);
        skin->unlockAchievementId = achievement;
        skin->purchaseCost = cost;
        for (const std::string& a : ambiances) {
            auto def = std::make_shared<AmbianceDef>();
            def->SetName(a);
            skin->ambiancesList.emplace_back(def, "defs/ambiances/" + a);
        }
        return AssetRef<AmbianceSkinDef>(skin, "defs/skins/" + name);
    }
    std::vector<std::string> PoolNames() const {
        std::vector<std::string> names;
        for (const auto& a : ambiance->randomAmbiancesPool)
            names.push_back(a->Name());
        return names;
    }

    AmbianceController* ambiance = nullptr;
    AssetRef<CannonSkinDef> free, byAchievement, bought, both, broken;
    AssetRef<AmbianceSkinDef> ambFree, ambGames, ambFeature;
};

TEST_F(SkinsTest, UnlockRules) {
    Activate();
    struct Case {
        const char* name;
        const SkinBase* skin;
        bool unlocked;
        std::int32_t current, target;
    };
    // A null skin stands for the random choice and is always unlocked, with 0 of 0. Skins without
    // an achievement report 0 of 1, whether free or for sale, and an undefined achievement gives 0
    // of 0 but stays locked.
    const Case cases[] = {
        {"the random slot", nullptr, true, 0, 0},
        {"free", free.Get(), true, 0, 1},
        {"locked behind an achievement", byAchievement.Get(), false, 0, 10},
        {"for sale", bought.Get(), false, 0, 1},
        {"an undefined achievement", broken.Get(), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app->IsSkinUnlocked(c.skin), c.unlocked);
        // Starting at -1, a value no case expects, reveals a call that leaves its outputs unset.
        std::int32_t current = -1, target = -1;
        app->GetSkinUnlockCompletionData(c.skin, current, target);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(target, c.target);
    }
    EXPECT_TRUE(log.Contains(
        LogLevel::ERROR,
        "Skin canon_broken is linked to undefined achievement id no_such_achievement. Will never "
        "be unlocked."));

    // Four throws give 4 of 10, and the six that follow reach the target of 10 exactly.
    for (int i = 0; i < 4; ++i)
        achievements->OnThrowBall();
    std::int32_t current = 0, target = 0;
    app->GetSkinUnlockCompletionData(byAchievement.Get(), current, target);
    EXPECT_EQ(current, 4);
    for (int i = 0; i < 6; ++i)
        achievements->OnThrowBall();
    EXPECT_TRUE(app->IsSkinUnlocked(byAchievement.Get()));
}

TEST_F(SkinsTest, PurchasesPayWithCurrencyOnlyWhenThereIsEnough) {
    Activate();
    int skinChanged = 0, currencies = 0;
    app->onSkinChanged.AddListener([&] { ++skinChanged; });
    app->onCurrenciesChanged.AddListener([&] { ++currencies; });
    struct Case {
        const char* name;
        std::int64_t balance;
        const SkinBase* skin;
        bool bought;
        std::int64_t after;
    };
    const Case cases[] = {
        {"too little", 499, bought.Get(), false, 499},
        {"exactly enough", 500, bought.Get(), true, 0},
        {"more than enough", 1000, both.Get(), true, 700},
        {"free always succeeds", 0, free.Get(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().inventory.SetCount(SavedDataTUType::CURRENCY, c.balance);
        skinChanged = currencies = 0;
        const std::string fileBefore = RecordText();
        EXPECT_EQ(app->PurchaseSkin(c.skin), c.bought);
        EXPECT_EQ(app->GetCurrencies(), c.after);
        EXPECT_EQ(skinChanged, c.bought ? 1 : 0);
        EXPECT_EQ(currencies, c.bought ? 1 : 0);
        if (!c.bought) {
            EXPECT_EQ(RecordText(), fileBefore) << "a refused purchase does not touch the file";
        }
    }
    EXPECT_THAT(Data().purchasedSkins, ::testing::ElementsAre("canon_gold", "canon_both", "canon_free"));
    EXPECT_TRUE(app->IsSkinUnlocked(bought.Get()));
    EXPECT_TRUE(app->IsSkinUnlocked(both.Get())) << "bought before its achievement";

    auto negative = Cannon("canon_cursed", "", -100);
    EXPECT_FALSE(app->PurchaseSkin(negative.Get()));
    EXPECT_EQ(app->GetCurrencies(), 0);
}

TEST_F(SkinsTest, SelectionSavesAndLockedSkinsAreIgnored) {
    Activate();
    EXPECT_EQ(app->CurrentCannonSkin(), free) << "first launch: the first skin of the list";
    EXPECT_FALSE(app->IsCurrentCannonSkin(free.Get())) << "nothing chosen yet";
    int cannonChanged = 0;
    app->onCannonSkinChanged.AddListener([&] { ++cannonChanged; });

    app->SetCannonSkin(bought); // locked
    EXPECT_EQ(app->CurrentCannonSkin(), free);
    EXPECT_EQ(cannonChanged, 0);
    app->SetCannonSkin({});
    EXPECT_TRUE(
        log.Contains(LogLevel::ERROR, "Can not set null canon skin (and random canon skin not implemented)"));

    Data().inventory.SetCount(SavedDataTUType::CURRENCY, 500);
    ASSERT_TRUE(app->PurchaseSkin(bought.Get()));
    app->SetCannonSkin(bought);
    EXPECT_EQ(app->CurrentCannonSkin(), bought);
    EXPECT_TRUE(app->IsCurrentCannonSkin(bought.Get()));
    EXPECT_EQ(ambiance->ForcedCannonSkin(), bought);
    EXPECT_EQ(cannonChanged, 1);
    EXPECT_THAT(RecordText(), ::testing::HasSubstr("\"canonSkin\":\"canon_gold\""));

    app->SetAmbianceSkin(ambGames); // locked
    EXPECT_TRUE(app->IsCurrentAmbianceSkin(nullptr));
    app->SetAmbianceSkin(ambFree);
    EXPECT_TRUE(app->IsCurrentAmbianceSkin(ambFree.Get()));
    EXPECT_EQ(ambiance->ForcedAmbianceSkin(), ambFree);
    app->SetAmbianceSkin({});
    EXPECT_TRUE(app->IsCurrentAmbianceSkin(nullptr));
    EXPECT_FALSE(ambiance->ForcedAmbianceSkin());
}

TEST_F(SkinsTest, TheRandomPoolHoldsTheAmbiancesOfUnlockedSkinsInOrder) {
    Activate();
    // winter_a is present though its flag was not set: the pool goes by unlock state, not by the
    // feature flag.
    EXPECT_THAT(PoolNames(), ::testing::ElementsAre("day_a", "day_b", "winter_a"));
    // Three finished games complete games_3, which unlocks amb_night. Its ambiance lands before
    // winter_a because the pool follows the skin list, not the order of unlocking.
    for (int i = 0; i < 3; ++i)
        achievements->OnGameOver();
    app->UpdateRandomAmbiancePool();
    EXPECT_THAT(PoolNames(), ::testing::ElementsAre("day_a", "day_b", "night_a", "winter_a"));
}

TEST_F(SkinsTest, AnAchievementMarksAtMostOneSkinOfEachKindAsNew) {
    Activate();
    std::vector<std::string> announced;
    app->onNewCannonSkinUnlocked.AddListener(
        [&](const AssetRef<CannonSkinDef>& s) { announced.push_back(s->Name()); });
    app->onNewAmbianceSkinUnlocked.AddListener(
        [&](const AssetRef<AmbianceSkinDef>& s) { announced.push_back(s->Name()); });
    for (int i = 0; i < 3; ++i)
        achievements->OnGameOver();
    EXPECT_THAT(announced, ::testing::ElementsAre("canon_both", "amb_night"));
    EXPECT_TRUE(app->IsNew(both.Get()));
    EXPECT_TRUE(app->IsNew(ambGames.Get()));
    EXPECT_TRUE(app->HasAnythingNew());
    app->ClearNewCannonSkins();
    EXPECT_FALSE(app->HasAnythingNew()) << "a new ambiance alone carries no badge";
    EXPECT_TRUE(app->HasNewAmbianceSkin());
}

TEST_F(SkinsTest, CountsFollowTheListInForceAndAvailability) {
    Activate();
    // Available: 5 cannons + 2 ambiances (winter needs its flag). Unlocked: free + day + winter.
    EXPECT_EQ(app->GetTotalSkinsCount(), 7);
    EXPECT_EQ(app->GetUnlockedSkinsCount(), 3);
    SetFlag("Winter_Feature", true);
    EXPECT_EQ(app->GetTotalSkinsCount(), 8);

    SetFlag(ABFeatures::FEAT_LESS_SKINS, true);
    SetFlag("Winter_Feature", false);
    EXPECT_EQ(app->GetCannonsSkinsList(), meta->cannonSkinsLess);
    EXPECT_EQ(app->GetTotalSkinsCount(), 4);
    EXPECT_EQ(app->GetUnlockedSkinsCount(), 3);
}

TEST_F(SkinsTest, ASavedSkinThatIsNotOfferedFallsBackToTheFirst) {
    SetFlag(ABFeatures::FEAT_LESS_SKINS, true);
    Data().cannonSkin = "canon_balls";
    Data().ambianceSkin = "amb_retired";
    Activate();
    EXPECT_EQ(app->CurrentCannonSkin(), bought);
    EXPECT_FALSE(app->IsCurrentCannonSkin(bought.Get()));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING,
                             "The saved cannon skin canon_balls is not offered; using canon_gold"));
    EXPECT_TRUE(app->IsCurrentAmbianceSkin(nullptr)) << "an unknown ambiance becomes the random choice";
    EXPECT_EQ(Data().ambianceSkin, "");
}

} // namespace
} // namespace sb
