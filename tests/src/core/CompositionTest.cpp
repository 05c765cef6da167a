/*
 * Checks how a level is put together: how many sections it has, which of them are the boss and the
 * bonus, and which template each one draws. A test edits the pools, level records and growth in
 * def, sets flags, and then composes a level from an index and a seed or asks the controller
 * directly. The count comes from a challenge or a level record plus growth; the slot index then
 * decides the pool, and forced templates go before any draw. Templates drawn earlier in the level
 * are left out of later draws, so sections must be composed in order from index 0.
 */
#include "src/services/ABFeatures.h"
#include "src/toolkit/random/SeededRandom.h"
#include "tests/support/core/CompositionFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace sb::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Default pools and a six-section level. Pool numbers its templates from 0 behind the prefix, so a
// path such as "boss/1" tells which pool a section was drawn from.
class Composition : public CompositionTest {
protected:
    Composition() {
        def->basicSections = Pool("basic/", 8);
        def->bossSections = Pool("boss/", 3);
        def->bigBossSections = Pool("bigboss/", 2);
        def->bonus_Chest_Sections = Pool("chest/", 2);
        def->bonus_Diamond_Sections = Pool("diamond/", 2);
        def->defaultLevels = {Level(6)};
    }
};

TEST_F(Composition, BonusLevelsAreEveryThirdWithTheFlagAndTheBossComesJustBefore) {
    // Levels count from 0, so every third level means indices 2, 5, 8 and 11.
    def->bonusEveryXLevel = 3;
    def->defaultLevels = {Level(6)};
    for (bool flag : {true, false}) {
        SetFlag(ABFeatures::FEAT_BONUS, flag);
        for (int level = 0; level < 12; ++level) {
            core->SetCurrentLevelIdx(level, 1);
            const bool bonus = flag && (level == 2 || level == 5 || level == 8 || level == 11);
            EXPECT_EQ(core->LevelHasBonus(), bonus) << "level " << level;
            // Of the six slots, 0 to 5, a bonus takes the last and moves the boss to 4. Without
            // one the boss is last, and the bonus index is -1.
            EXPECT_EQ(core->BonusSectionIdx(), bonus ? 5 : -1) << "level " << level;
            EXPECT_EQ(core->BossSectionIdx(), bonus ? 4 : 5) << "level " << level;
        }
    }
}

TEST_F(Composition, NeverABonusWhenEveryXLevelIsZero) {
    SetFlag(ABFeatures::FEAT_BONUS, true);
    // Zero turns the bonus off even with the flag set; it must not be used as a divisor.
    def->bonusEveryXLevel = 0;
    for (int level = 0; level < 10; ++level) {
        core->SetCurrentLevelIdx(level, 1);
        EXPECT_FALSE(core->LevelHasBonus());
    }
}

TEST_F(Composition, BigBossLevelsDrawTheirBossFromTheBigBossPool) {
    struct Case {
        int every;
        std::set<int> bigLevels;
    };
    // A period of 5 makes indices 4, 9 and 14 big boss levels, and a period of 0 makes none.
    for (const Case& c : {Case{5, {4, 9, 14}}, Case{0, {}}}) {
        def->bigBossEveryXLevel = c.every;
        for (int level = 0; level < 15; ++level) {
            const auto sections = Compose(level, 77);
            const bool big = c.bigLevels.count(level) == 1;
            EXPECT_EQ(core->IsBigBossXLevel(), big) << level;
            EXPECT_THAT(sections.back().sectionTemplate.Path(), StartsWith(big ? "bigboss/" : "boss/"))
                << level;
            // IsBigBossXLevel depends on the level alone, whereas IsBigBoss also needs the current
            // section to be the boss slot. The index is therefore moved there and away again.
            core->SetCurrentSectionIdx(core->BossSectionIdx());
            EXPECT_EQ(core->IsBigBoss(), big);
            core->SetCurrentSectionIdx(0);
            EXPECT_FALSE(core->IsBigBoss()); // only the boss section itself
        }
    }
}

TEST_F(Composition, ASixSectionBonusLevelIsFourBasicsABossAndABonus) {
    SetFlag(ABFeatures::FEAT_BONUS, true);
    // With a period of 1 every level has a bonus, so level 0 can be used.
    def->bonusEveryXLevel = 1;
    const auto sections = Compose(0, 5);
    std::vector<std::string_view> sources;
    for (const auto& s : sections)
        sources.push_back(s.source);
    EXPECT_THAT(sources, ElementsAre("basicSections", "basicSections", "basicSections", "basicSections",
                                     "bossSections", "bonus_Chest_Sections"));
    const auto paths = Paths(sections);
    for (int i = 0; i < 4; ++i)
        EXPECT_THAT(paths[i], StartsWith("basic/"));
    EXPECT_THAT(paths[4], StartsWith("boss/"));
    EXPECT_THAT(paths[5], StartsWith("chest/"));
    // The bonus is the last section here, so being last must not be taken to mean being the boss.
    core->SetCurrentSectionIdx(5);
    EXPECT_TRUE(core->IsBonusSection());
    EXPECT_TRUE(core->IsLastSection());
    EXPECT_FALSE(core->IsBossSection());
}

TEST_F(Composition, TheDiamondFlagSwitchesTheBonusPoolAndTheLevelList) {
    SetFlag(ABFeatures::FEAT_BONUS, true);
    SetFlag(ABFeatures::FEAT_BONUS_DIAMOND, true);
    def->bonusEveryXLevel = 1;
    def->defautLevelWithDiamond = {Level(4)};
    const auto sections = Compose(0, 5);
    // The default list would give six sections; four shows that the diamond list was chosen.
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections.back().source, "bonus_Diamond_Sections");
    EXPECT_THAT(sections.back().sectionTemplate.Path(), StartsWith("diamond/"));
}

// Each list has a record with its own section count, 3, 4 or 5, so the count reveals the list.
// When both flags are on, the diamond list wins over the new first levels.
TEST_F(Composition, TheFirstMatchingFlagChoosesTheLevelList) {
    def->defaultLevels = {Level(3)};
    def->newFirstLevels = {Level(4)};
    def->defautLevelWithDiamond = {Level(5)};
    struct Case {
        bool diamond, newFirst;
        int sectionCount;
    };
    for (const Case c :
         {Case{false, false, 3}, Case{false, true, 4}, Case{true, false, 5}, Case{true, true, 5}}) {
        SetFlag(ABFeatures::FEAT_BONUS_DIAMOND, c.diamond);
        SetFlag(ABFeatures::FEAT_NEW_FIRST_LEVELS, c.newFirst);
        core->SetCurrentLevelIdx(0, 0);
        EXPECT_EQ(core->GetLevelSectionCount(), c.sectionCount);
    }
}

// Three forced templates fill all three slots, including index 2, which would otherwise draw from
// the boss pool.
TEST_F(Composition, ForcedSectionsTakeTheirSlotsEvenTheBossSlot) {
    def->defaultLevels = {Level(3, {Template("forced/a"), Template("forced/b"), Template("forced/c")})};
    const auto sections = Compose(0, 9);
    EXPECT_THAT(Paths(sections), ElementsAre("forced/a", "forced/b", "forced/c"));
    for (const auto& s : sections)
        EXPECT_EQ(s.source, "forced");
}

TEST_F(Composition, ForcedSectionsCoverTheFirstIndicesAndCountAsUsed) {
    def->basicSections = Pool("basic/", 3);
    // Slots 0 and 1 are forced to basic/0 and basic/1. As these count as used, basic/2 is the
    // single template left for slot 2, whatever the seed. The boss slot has no forced entry and is
    // drawn as usual.
    def->defaultLevels = {Level(4, {def->basicSections[0].element, def->basicSections[1].element})};
    const auto paths = Paths(Compose(0, 3));
    EXPECT_THAT(paths, ElementsAre("basic/0", "basic/1", "basic/2", ::testing::StartsWith("boss/")));
}

TEST_F(Composition, LevelsPastTheEndOfTheListUseItsLastRecord) {
    def->defaultLevels.clear();
    for (int i = 0; i < 30; ++i)
        def->defaultLevels.push_back(Level(3 + i % 4));
    // The other records hold counts from 3 to 6, so a 7 can come from nowhere but the last one.
    // Level 40 falls back to it, level 29 is its own index, and level 28 still reads its own
    // record, 3 + 0.
    def->defaultLevels.back().sectionCount = 7;
    core->SetCurrentLevelIdx(40, 0);
    ASSERT_TRUE(core->CurrentLevelDef().has_value());
    EXPECT_EQ(core->GetLevelSectionCount(), 7);
    core->SetCurrentLevelIdx(29, 0);
    EXPECT_EQ(core->GetLevelSectionCount(), 7);
    core->SetCurrentLevelIdx(28, 0);
    EXPECT_EQ(core->GetLevelSectionCount(), 3 + 28 % 4);
}

TEST_F(Composition, PastTheLastRecordLevelsGrowBySectionsUpToTheCap) {
    def->defaultLevels = {Level(4), Level(6)};
    // Nine sections take eight basics and a boss, so twelve templates keep the pool from running
    // dry.
    def->basicSections = Pool("basic/", 12);
    def->levelGrowth.levelsPerSection = 3;
    def->levelGrowth.maxSectionCount = 9;
    struct Case {
        int level, sections;
    };
    // The last record is level 1: one more section every third level after it, never past nine.
    for (const Case c :
         {Case{0, 4}, Case{1, 6}, Case{3, 6}, Case{4, 7}, Case{7, 8}, Case{10, 9}, Case{400, 9}}) {
        // Past record 1 the count is 6 plus the whole threes in level - 1. Level 3 gives 2 / 3 = 0
        // and stays at 6, level 4 gives 1 and has 7, level 10 gives 3 and has 9. Level 400 would
        // add 133 and is held at 9.
        const auto paths = Paths(Compose(c.level, 3));
        EXPECT_EQ(paths.size(), static_cast<std::size_t>(c.sections)) << "level " << c.level;
        EXPECT_THAT(paths, Each(::testing::Ne("<none>"))) << "level " << c.level;
    }
    // Zero levels per section switches the growth off, so even level 400 keeps the 6 of the last
    // record.
    def->levelGrowth.levelsPerSection = 0;
    core->SetCurrentLevelIdx(400, 0);
    EXPECT_EQ(core->GetLevelSectionCount(), 6);
}

TEST_F(Composition, HardTemplatesAreDrawnMoreAsLevelsGrowAndZeroWeightsStayUndrawn) {
    def->defaultLevels = {Level(2)};
    def->basicSections = Pool("basic/", 6, 10);
    // basic/5 is also listed as a hard section below. Its weight of zero must win over the growth
    // bonus, or a template taken out of the draw would come back at high levels.
    def->basicSections[5].weight = 0;
    def->levelGrowth.fromLevel = 10;
    def->levelGrowth.hardSections = {Template("basic/0"), Template("basic/5")};
    def->levelGrowth.hardWeightPerLevel = 5;
    def->levelGrowth.maxHardWeight = 40;
    // The share of seeds whose first section is basic/0. The first slot is used because nothing
    // has been drawn before it, so the full pool and its weights apply.
    const auto share = [&](int level) {
        int hard = 0;
        for (int seed = 0; seed < 400; ++seed) {
            const auto paths = Paths(Compose(level, seed * 7919));
            EXPECT_NE(paths[0], "basic/5");
            hard += paths[0] == "basic/0" ? 1 : 0;
        }
        return hard / 400.0;
    };
    // One in five before the growth starts; five in nine once its bonus is full.
    EXPECT_NEAR(share(5), 0.2, 0.07);
    EXPECT_NEAR(share(10), 0.2, 0.07);
    // The five drawable templates weigh 10 each, so basic/0 starts at 10 of 50. At level 30 the
    // bonus would be 20 x 5 = 100 but is capped at 40, giving 50 of 90. Level 300 hits the same
    // cap.
    EXPECT_NEAR(share(30), 50.0 / 90, 0.08);
    EXPECT_NEAR(share(300), 50.0 / 90, 0.08);
    EXPECT_EQ(def->basicSections[0].weight, 10); // the authored pool is untouched
}

// The growth is computed from the number of levels past fromLevel, so levels up to and including
// 10 are unchanged here.
TEST(LevelGrowth, BallsMotionAndBossHitsFollowTheStepsPastTheFirstGrowingLevel) {
    LevelGrowthDef g;
    g.fromLevel = 10;
    g.ballShareLostPerLevel = 0.01f;
    g.minBallShare = 0.75f;
    g.motionGainPerLevel = 0.02f;
    g.maxMotionGain = 0.5f;
    g.levelsPerBossHit = 10;
    g.maxBossExtraHits = 2;
    struct Case {
        int level, authored, balls;
        float pace;
        int bossHits;
    };
    // At level 30, 20 steps leave a ball share of 0.8, and 7 balls become 5.6, counted as 6. At
    // level 60 the share stops at 0.75, so 10 balls become 7.5, counted as 8. Pace at level 21 is
    // 1 + 11 x 0.02 = 1.22 and stops at 1.5; boss hits are whole tens of steps, at most 2.
    // Authored counts of 0 and -1 pass through unscaled, since -1 stands for unlimited balls.
    for (const Case c : {Case{0, 10, 10, 1.0f, 0}, Case{10, 10, 10, 1.0f, 0}, Case{20, 10, 9, 1.2f, 1},
                         Case{21, 10, 9, 1.22f, 1}, Case{30, 7, 6, 1.4f, 2}, Case{60, 10, 8, 1.5f, 2},
                         Case{1000, 4, 3, 1.5f, 2}, Case{1000, 1, 1, 1.5f, 2}, Case{60, -1, -1, 1.5f, 2},
                         Case{60, 0, 0, 1.5f, 2}}) {
        EXPECT_EQ(g.BallCount(c.authored, c.level), c.balls) << c.level << " " << c.authored;
        EXPECT_NEAR(g.MotionPace(c.level), c.pace, 1e-4) << c.level;
        EXPECT_EQ(g.ExtraBossHits(c.level), c.bossHits) << c.level;
    }
    // A fresh growth changes nothing at any level.
    const LevelGrowthDef none;
    for (int level : {0, 59, 100000}) {
        EXPECT_EQ(none.BallCount(9, level), 9);
        EXPECT_EQ(none.MotionPace(level), 1.0f);
        EXPECT_EQ(none.ExtraBossHits(level), 0);
        EXPECT_EQ(none.HardWeightBonus(level), 0);
        EXPECT_EQ(none.SectionCount(6, level, 0), 6);
    }
}

// Ten is the fallback both before a level is set and when the list is empty. The single error
// means that the first case is not reported and that asking for the count does not repeat the
// report.
TEST_F(Composition, WithoutALevelRecordTheCountIsTenAndAnEmptyListIsReported) {
    EXPECT_EQ(core->GetLevelSectionCount(), 10);
    def->defaultLevels.clear();
    core->SetCurrentLevelIdx(0, 0);
    EXPECT_EQ(core->GetLevelSectionCount(), 10);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
}

TEST_F(Composition, ANegativeLevelIndexUsesTheFirstRecord) {
    def->defaultLevels = {Level(4), Level(6)};
    core->SetCurrentLevelIdx(-3, 0);
    EXPECT_EQ(core->GetLevelSectionCount(), 4);
}

TEST_F(Composition, TheSameSeedGivesTheSameLevelAndOtherSeedsVary) {
    def->defaultLevels = {Level(6)};
    std::set<std::vector<std::string>> distinct;
    // Includes zero and a negative seed, which must work like any other.
    for (int seed : {0, 1, 2, 3, 4, 5, 6, 7, -1, 123456789}) {
        const auto first = Paths(Compose(3, seed));
        const auto second = Paths(Compose(3, seed));
        EXPECT_EQ(first, second) << "seed " << seed;
        distinct.insert(first);
    }
    // Different seeds may happen to compose the same level, so more than five distinct results out
    // of ten seeds are enough.
    EXPECT_GT(distinct.size(), 5u);
}

TEST_F(Composition, NoTemplateRepeatsWithinALevelButANewLevelMayDrawItAgain) {
    def->basicSections = Pool("basic/", 5); // exactly the five basic sections a level of six needs
    def->defaultLevels = {Level(6)};
    for (int seed = 0; seed < 50; ++seed) {
        const auto paths = Paths(Compose(1, seed));
        EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size()) << seed;
        EXPECT_THAT(paths, Each(::testing::Ne("<none>")));
    }
    EXPECT_EQ(core->LevelPreviousSection().size(), 6u);
    // Composing a second level without emptying the history would leave twelve entries, and the
    // pool of five would have had nothing left to draw.
    Compose(2, 0);
    EXPECT_EQ(core->LevelPreviousSection().size(), 6u); // emptied when section 0 was composed
}

TEST_F(Composition, AWeightZeroEntryIsNeverChosenEvenWhenItIsTheLastOneLeft) {
    def->basicSections = Pool("basic/", 2);
    def->basicSections[1].weight = 0;
    def->defaultLevels = {Level(3)};
    // Slots 0 and 1 both draw from the basic pool. The first takes basic/0, and what remains has
    // no weight, so slot 1 gets no template and an error is logged instead of basic/1 being used.
    for (int seed = 0; seed < 20; ++seed) {
        const auto paths = Paths(Compose(0, seed));
        EXPECT_EQ(paths[0], "basic/0");
        EXPECT_EQ(paths[1], "<none>");
    }
    EXPECT_TRUE(
        log.Contains(LogLevel::ERROR, "No section template for section 1 of level 0 (basicSections)"));
}

TEST_F(Composition, ChallengesUseTheirOwnSectionsInOrder) {
    SetFlag(ABFeatures::FEAT_BONUS, true);
    def->bonusEveryXLevel = 1;
    // The level's own record, with five sections and a forced template, must be ignored while the
    // challenge is set and apply again once it is cleared.
    def->defaultLevels = {Level(5, {Template("forced/a")})};
    core->SetCurrentLevelIdx(0, 4);
    core->SetCurrentChallenge(
        Challenge({Template("challenge/0"), Template("challenge/1"), Template("challenge/2")}));
    EXPECT_EQ(core->GetLevelSectionCount(), 3);
    // The challenge has slots 0 to 2. With a bonus on every level slot 2 would be the bonus, which
    // puts the boss at 1, yet the templates still come from the challenge's list.
    EXPECT_EQ(core->BossSectionIdx(), 1); // the bonus rule still follows the level index
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        core->SetCurrentSectionIdx(i);
        paths.push_back(core->PrepareCurrentSection().sectionTemplate.Path());
    }
    EXPECT_THAT(paths, ElementsAre("challenge/0", "challenge/1", "challenge/2"));
    core->ClearChallenge();
    EXPECT_EQ(core->GetLevelSectionCount(), 5);
}

TEST_F(Composition, TheDrawSeedIsTheLevelSeedPlusTheSectionIndexWrappingAround) {
    def->basicSections = Pool("basic/", 50);
    def->defaultLevels = {Level(3)};
    // INT32_MAX plus section 1 has to wrap to INT32_MIN, the seed used directly with section 0
    // below, so both draws must agree.
    core->SetCurrentLevelIdx(0, INT32_MAX);
    core->SetCurrentSectionIdx(1);
    const AssetRef<SceneObject> wrapped = core->DrawSection(def->basicSections);
    core->SetCurrentLevelIdx(0, INT32_MIN);
    core->SetCurrentSectionIdx(0);
    EXPECT_EQ(core->DrawSection(def->basicSections).Path(), wrapped.Path());
    // and it is the seeded draw over the remaining pool
    SeededRandom random = SeededRandom::FromSigned(INT32_MIN);
    // A draw of 7 picks basic/6, while 0 and 1 both pick basic/0. Changing this mapping or the
    // range of the draw would alter the levels that existing seeds produce.
    const std::int64_t a = random.Next(51);
    const std::int64_t expected = a == 0 ? 0 : a - 1;
    EXPECT_EQ(wrapped.Path(), "basic/" + std::to_string(expected));
}

TEST_F(Composition, TheAuthoredPoolIsNeverChanged) {
    def->defaultLevels = {Level(6)};
    const auto before = def->basicSections.size();
    // Used templates are left out of later draws, so this guards against removing them from the
    // definition itself, which is shared by all levels.
    Compose(0, 1);
    EXPECT_EQ(def->basicSections.size(), before);
}

TEST_F(Composition, AllSectionsListsEveryPoolInOrderWithDuplicates) {
    CoreDef d;
    d.basicSections = Pool("basic/", 2);
    d.bossSections = Pool("boss/", 1);
    d.bigBossSections = Pool("bigboss/", 1);
    d.bonus_Tinf_BInf_Sections = Pool("tb/", 1);
    d.bonus_Tinf_Sections = Pool("t/", 1);
    d.bonus_BInf_Sections = Pool("b/", 1);
    d.bonus_Chest_Sections = Pool("chest/", 1);
    // Its path equals that of the first basic template. The list must keep both entries, each in
    // its pool's position.
    d.bonus_Diamond_Sections = Pool("basic/", 1); // a template in two pools
    std::vector<std::string> paths;
    for (const auto& t : d.GetAllSections())
        paths.push_back(t.Path());
    EXPECT_THAT(paths, ElementsAre("basic/0", "basic/1", "boss/0", "bigboss/0", "tb/0", "t/0", "b/0",
                                   "chest/0", "basic/0"));
}

TEST_F(Composition, CopyDefaultMakesTheDiamondListACopyOfTheDefaultOne) {
    CoreDef d;
    d.defaultLevels = {Level(3), Level(5)};
    d.defautLevelWithDiamond = {Level(9)};
    d.CopyDefault();
    ASSERT_EQ(d.defautLevelWithDiamond.size(), 2u);
    EXPECT_EQ(d.defautLevelWithDiamond[1].sectionCount, 5);
    // Changing the source afterwards shows that the records were copied: the diamond list keeps 5
    // while the default one now says 8.
    d.defaultLevels[1].sectionCount = 8;
    EXPECT_EQ(d.defautLevelWithDiamond[1].sectionCount, 5);
}

TEST_F(Composition, CreatingTheCurrentSectionInstantiatesItUnderTheInstanceContainer) {
    SceneObject* container = scene->CreateObject("Instances");
    core->instanceCont = Ref<SceneObject>(container);
    def->defaultLevels = {Level(3, {Template("forced/first")})};
    core->SetCurrentLevelIdx(0, 0);
    core->SetCurrentSectionIdx(0);
    core->CreateCurrentSection();
    ASSERT_EQ(container->ChildCount(), 1u);
    SceneObject* section = container->Child(0);
    // The instance is named after the template, the last part of its path, with nothing added.
    EXPECT_EQ(section->Name(), "first");
    EXPECT_TRUE(section->ActiveInHierarchy());
    EXPECT_EQ(core->CurrentSection(), section->GetComponent<Section>());
    EXPECT_EQ(core->CurrentSectionPrefab().Path(), "forced/first");
    EXPECT_THAT(core->LevelPreviousSection().size(), 1u);
}

} // namespace
} // namespace sb::testing
