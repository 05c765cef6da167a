#include "src/playtest/ContentCheck.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "src/core/CoreDef.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/core/TargetsGroup.h"
#include "src/playtest/PlaytestGame.h"
#include "src/toolkit/random/RandomPoolUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace sb {
namespace {

// The check the test command runs on the game's own content: every pool, record, template and
// definition resolves, every section can be ended, and no pool runs dry under any flags.
TEST(ContentCheck, TheGamesContentHasNoFault) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const std::vector<std::string> problems = CheckContent(*content, SB_CONTENT_DIR);
    EXPECT_THAT(problems, ::testing::IsEmpty()) << ::testing::PrintToString(problems);
}

TEST(ContentCheck, ThePoolsHoldWhatTheIssueAsksFor) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const AssetRef<CoreDef> def = content->LoadRef<CoreDef>("defs/core");
    ASSERT_TRUE(def);
    // Entries with a weight of zero or less are left out of the count, so switching a section off
    // by its weight lowers the pool size seen here.
    auto positive = [](const std::vector<SectionPoolElem>& pool) {
        return std::count_if(pool.begin(), pool.end(), [](const SectionPoolElem& e) { return e.weight > 0; });
    };
    EXPECT_GE(positive(def->basicSections), 40);
    EXPECT_GE(positive(def->bossSections), 8);
    EXPECT_GE(positive(def->bigBossSections), 3);
    // The two bonus pools are added up: six between them is enough, however they are split.
    EXPECT_GE(positive(def->bonus_Chest_Sections) + positive(def->bonus_Diamond_Sections), 6);
    // The curve rises: the last records are longer than the first ones in every list.
    for (const auto* list : {&def->defaultLevels, &def->newFirstLevels, &def->defautLevelWithDiamond}) {
        // Stops the test on a short list, since front() and back() below need at least one record.
        ASSERT_GE(list->size(), 30u);
        // The last record must have at least five more sections than the first: a first level of 4
        // needs a last one of 9 or more.
        EXPECT_LT(list->front().sectionCount + 4, list->back().sectionCount);
    }
}

// The draw gives a pool's first entry one value more than its weight: the weights allow for it, so
// every entry of the bonus pools comes up about as often as its weight says.
TEST(ContentCheck, PoolEntriesAreDrawnAsOftenAsTheirWeightsSay) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const AssetRef<CoreDef> def = content->LoadRef<CoreDef>("defs/core");
    ASSERT_TRUE(def);
    for (const auto* pool : {&def->bonus_Chest_Sections, &def->bonus_Diamond_Sections, &def->bossSections}) {
        ASSERT_FALSE(pool->empty());
        double total = 0;
        for (const SectionPoolElem& e : *pool)
            total += std::max(0, e.weight);
        std::map<std::string, int> drawn;
        constexpr int Draws = 20000;
        for (int i = 0; i < Draws; ++i) {
            SeededRandom random = SeededRandom::FromSigned(i * 7919);
            const auto picked = RandomPoolUtils::DrawElementFromPool(random, *pool);
            ASSERT_TRUE(picked);
            drawn[picked->Path()] += 1;
        }
        // Within a few points of its weight's share (the stored first weight is one less per ten).
        for (const SectionPoolElem& e : *pool)
            EXPECT_NEAR(drawn[e.element.Path()] / static_cast<double>(Draws), e.weight / total, 0.03)
                << e.element.Path();
    }
}

// A hand-made faulty definition: each fault is named.
TEST(ContentCheck, FaultsInTheDefinitionAreNamed) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const auto basic = content->LoadRef<SceneObject>("templates/sections/basic/pyramid");
    const auto boss = content->LoadRef<SceneObject>("templates/sections/boss/crab");
    const auto bonus = content->LoadRef<SceneObject>("templates/sections/bonus/chest_hoard");
    // Ordinary sections pay coins too; a challenge's own section pays nothing.
    const auto unpaid = content->LoadRef<SceneObject>("templates/sections/challenges/low_balls_01_0");
    ASSERT_TRUE(basic && boss && bonus && unpaid);
    CoreDef def;
    def.bonusEveryXLevel = 3;
    def.basicSections = {{{basic, 1}}, {{boss, 1}}}; // a boss among the basic sections
    def.bossSections = {{{basic, 1}}, {{boss, 0}}};  // and no boss where bosses are drawn
    def.bonus_Chest_Sections = {{{bonus, 1}}};
    def.defaultLevels = {{4, {}}, {2, {basic, basic}}};
    def.newFirstLevels = {{1, {}}};
    def.defautLevelWithDiamond = {{3, {basic, basic, unpaid}}};
    def.levelGrowth.levelsPerSection = 4; // levels that lengthen for ever
    def.levelGrowth.hardSections = {bonus, basic};
    const std::vector<std::string> problems = CheckCoreDef(def, 2);
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("basicSections[1]: templates/sections/boss/crab is a boss in the basic pool"));
    EXPECT_TRUE(has("bossSections[0]: templates/sections/basic/pyramid has no boss"));
    EXPECT_TRUE(has("defaultLevels[0]: the basic pool runs dry (3 sections to draw)"));
    EXPECT_TRUE(has("defaultLevels[1]: forced section 1 takes the boss slot"));
    EXPECT_TRUE(has("newFirstLevels: 1 level records, fewer than 2"));
    EXPECT_TRUE(has("bossSections[1]: weight 0, never drawn"));
    EXPECT_TRUE(has("bonus_Diamond_Sections: empty, yet levels draw from it"));
    EXPECT_FALSE(has("bonus_Tinf_Sections")) << "no level draws from it";
    EXPECT_TRUE(has("defautLevelWithDiamond[0]: forced section 1 takes the boss slot"));
    EXPECT_TRUE(has("defautLevelWithDiamond[0]: forced section 2 takes the bonus slot"));
    EXPECT_TRUE(has("defaultLevels: levels past the last record grow without a cap (levelGrowth)"));
    EXPECT_TRUE(
        has("levelGrowth.hardSections[0]: templates/sections/bonus/chest_hoard is not in the basic pool"));
    EXPECT_FALSE(has("levelGrowth.hardSections[1]"));
}

// Levels that grow past the last record are checked at their longest: the basic pool must serve them.
TEST(ContentCheck, TheLongestGrownLevelMustBeServedByTheBasicPool) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    const auto a = content->LoadRef<SceneObject>("templates/sections/basic/pyramid");
    const auto b = content->LoadRef<SceneObject>("templates/sections/basic/arch");
    const auto boss = content->LoadRef<SceneObject>("templates/sections/boss/crab");
    ASSERT_TRUE(a && b && boss);
    CoreDef def;
    def.basicSections = {{{a, 1}}, {{b, 1}}};
    def.bossSections = {{{boss, 1}}};
    def.defaultLevels = def.newFirstLevels = def.defautLevelWithDiamond = {{3, {}}};
    def.levelGrowth.levelsPerSection = 5;
    def.levelGrowth.maxSectionCount = 3;
    EXPECT_THAT(CheckCoreDef(def, 1), ::testing::IsEmpty());
    def.levelGrowth.maxSectionCount = 5;
    EXPECT_THAT(CheckCoreDef(def, 1),
                ::testing::Contains("defaultLevels[0]: the basic pool runs dry (4 sections to draw)"));
}

TEST(ContentCheck, ASectionThatCannotEndIsNamed) {
    LogCapture log;
    // The name is two spaces: not empty, but still reported as unreadable.
    SceneObject empty("  ");
    empty.AddComponent<Section>()->ballCount = 5;
    // ElementsAre wants exactly these two problems, in this order.
    EXPECT_THAT(CheckSectionTemplate(empty, "x"),
                ::testing::ElementsAre("x: no readable name",
                                       "x: no targets in its groups: it would end the moment it starts"));
    // A stack of crates with nothing below it to fall into.
    SceneObject stack("Stack");
    stack.AddComponent<Section>()->ballCount = 3;
    auto group = std::make_unique<SceneObject>("Group");
    group->AddComponent<TargetsGroup>();
    auto crate = std::make_unique<SceneObject>("Crate");
    // A target with its default settings counts as one that cannot break.
    crate->AddComponent<HitTarget>();
    group->AttachChild(std::move(crate));
    stack.AttachChild(std::move(group));
    const auto problems = CheckSectionTemplate(stack, "stack");
    // Exactly one problem is wanted, and front() would be undefined on an empty list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.front(), "stack: 'Crate' cannot break and there is no fall zone to knock it into");
}

} // namespace
} // namespace sb
