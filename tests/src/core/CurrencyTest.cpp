/*
 * Checks what a cleared section pays, how the coins are shown, and when a chest opens. The whole
 * amount is reported through the controller's event at the section's end, while a spawner inside
 * the section throws the coins one by one over the following frames. The payment therefore does
 * not depend on the coins: a clean-up may cut the throw short without changing the amount. The
 * tests build the section first, adjust its spawner or add a chest, then clear the targets and
 * step time.
 */
#include "src/core/Currency.h"
#include "engine/anim/AnimatorController.h"
#include "src/core/HitTarget.h"
#include "src/core/TargetsGroup.h"
#include "tests/support/core/RunFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

class CurrencyRun : public RunTest {
protected:
    // The coin template is set before a level is built, and amounts are collected in won, so a
    // test can see both how much was paid and how often.
    CurrencyRun() {
        coin = std::make_shared<SceneObject>("Coin");
        coin->AddComponent<Currency>();
        def->currencyPrefab = AssetRef<SceneObject>(coin, "templates/test/coin");
        core->onWinCurrency.AddListener([this](std::int32_t n) { won.push_back(n); });
    }
    // Counts the coins under the spawner. Once the section has been removed there is no spawner to
    // find and the result is 0.
    std::size_t Coins() const {
        CurrencySpawner* spawner = instanceCont->GetComponentInChildren<CurrencySpawner>(true);
        return spawner ? spawner->Owner().GetComponentsInChildren<Currency>().size() : 0;
    }
    CurrencySpawner* Spawner() const { return instanceCont->GetComponentInChildren<CurrencySpawner>(true); }

    std::shared_ptr<SceneObject> coin;
    std::vector<std::int32_t> won;
};

TEST_F(CurrencyRun, ACurrencySectionPaysOnceAndThrowsOneCoinPerUnitOnItsDelays) {
    UseLevel(0, 2, SectionSpec{.ballCount = 3, .currency = true});
    core->Warmup();
    // Warmup must come first, since it creates the section whose spawner is changed here.
    Spawner()->initDelay = 0.5f;
    Spawner()->spawnDelay = 0.1f;
    core->Go();
    StepSeconds(1.05);
    ClearSection();
    Step();
    // The full ten are paid in the step that ends the section, before a coin is visible.
    EXPECT_EQ(won, (std::vector<std::int32_t>{10}));
    std::vector<std::size_t> counts;
    // Samples are taken about 0.0, 0.1, 0.2, 0.3, 0.4 and 0.5 s after the end, so the sixth is the
    // first to see a coin.
    for (int i = 0; i < 6; ++i) {
        counts.push_back(Coins());
        StepSeconds(0.1);
    }
    // Nothing before initDelay, then one coin every spawnDelay.
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 0, 0, 0, 1}));
    // The loop ended near 0.6 s, so this reaches about 0.85 s, with coins thrown at 0.5, 0.6, 0.7
    // and 0.8 s.
    StepSeconds(0.25);
    EXPECT_EQ(Coins(), 4u);
    // The next section's clean-up stops the throw: the rest is never shown, the amount stands.
    StepSeconds(0.3);
    EXPECT_EQ(core->CurrentSectionIdx(), 1);
    StepSeconds(1);
    EXPECT_EQ(Coins(), 0u);
    EXPECT_EQ(won.size(), 1u);
}

TEST_F(CurrencyRun, WhatASectionPaysDependsOnItsSpawnerAndTheChallenge) {
    struct Case {
        const char* name;
        bool spawner;
        bool spawnerActive;
        bool challenge;
        // An empty list means the event is not raised at all, which differs from paying zero.
        std::vector<std::int32_t> paid;
    };
    for (const Case& c :
         {Case{"no spawner", false, true, false, {}}, Case{"inactive spawner", true, false, false, {}},
          Case{"level", true, true, false, {10}}, Case{"challenge", true, true, true, {40}}}) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture, so amounts from the previous case are dropped.
        won.clear();
        const SectionSpec spec{.ballCount = 3, .currency = c.spawner};
        if (c.challenge) {
            core->StartChallenge(Challenge({MakeSection("templates/test/c0", spec)}));
        } else {
            UseLevel(0, 1, spec);
            core->Warmup();
            core->Go();
        }
        // Switched off after the section is built but before it is cleared, so the spawner exists
        // and is inactive when the payment is decided.
        if (!c.spawnerActive)
            Spawner()->Owner().SetActive(false);
        StepSeconds(1.05);
        ClearSection();
        Step();
        EXPECT_EQ(won, c.paid);
        StepSeconds(1);
        EXPECT_EQ(Coins() > 0, !c.paid.empty()) << "coins are thrown exactly when the section pays";
    }
}

TEST_F(CurrencyRun, AChestOpensOnceWhenItsGroupHasEnded) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"Open", AnimatorParameterType::TRIGGER});
    controller->states.push_back({});
    controller->states.back().name = "Closed";
    std::string error;
    // The controller is assembled by hand and not loaded from a file, so its load step is run here
    // before an animator uses it.
    ASSERT_TRUE(controller->OnLoaded(error)) << error;
    UseLevel(0, 1, SectionSpec{.ballCount = 3, .targets = 2});
    core->Warmup();
    auto* group = core->CurrentSection()->Owner().GetComponentInChildren<TargetsGroup>();
    // The chest is given no reference to the group; being its child is the only link between them.
    SceneObject* chestObject = scene->CreateObject("Chest", &group->Owner());
    auto* animator = chestObject->AddComponent<Animator>();
    animator->controller = AssetRef<AnimatorController>(controller, "anim/chest");
    auto* chest = chestObject->AddComponent<CurrencyChest>();
    chest->animator = Ref<Animator>(animator);
    core->Go();
    StepSeconds(1.05);
    KillTarget(0);
    Step();
    // One of the two targets still stands, so the group has not ended.
    EXPECT_FALSE(chest->Opened());
    KillTarget(1);
    Step();
    EXPECT_TRUE(chest->Opened());
    EXPECT_TRUE(animator->GetTrigger("Open"));
    // Cleared by hand so that a second opening would show up as the trigger being set again.
    animator->ResetTrigger("Open");
    Step();
    EXPECT_FALSE(animator->GetTrigger("Open")) << "opened exactly once";
}

} // namespace
} // namespace sb::testing
