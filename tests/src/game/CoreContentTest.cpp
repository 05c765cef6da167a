/*
 * Checks the repository's real content against the rules that level composition relies on. One
 * group of tests loads the core definition into the composition fixture, inspects its sections and
 * composes many levels under every combination of three feature flags. The other asks for level
 * previews, which choose their flags by cohort and must give the same result for the same request.
 * Types and loaders have to be registered before anything is loaded, so both groups start with
 * that.
 */
#include "engine/assets/ContentDatabase.h"
#include "engine/audio/WavFile.h"
#include "engine/render/Texture.h"
#include "src/game/GameTypes.h"
#include "src/game/LevelPreview.h"
#include "src/services/ABFeatures.h"
#include "tests/support/core/CompositionFixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <set>

namespace sb::testing {
namespace {

using ::testing::StartsWith;

// The repository's content with every type and loader the game registers.
std::unique_ptr<ContentDatabase> GameContent() {
    // The preview tests use this instead of the CoreContent fixture, because a preview refuses to
    // run while a feature controller is alive.
    RegisterAllTypes();
    auto db = std::make_unique<ContentDatabase>(SB_CONTENT_DIR);
    RegisterRenderLoaders(*db);
    RegisterAudioLoaders(*db);
    return db;
}

class CoreContent : public CompositionTest {
protected:
    CoreContent() : content(SB_CONTENT_DIR) {
        // The definition names the ball, pickup and coin templates: every type and loader they use.
        RegisterAllTypes();
        RegisterRenderLoaders(content);
        RegisterAudioLoaders(content);
        loaded = content.LoadRef<CoreDef>("defs/core");
        // If loading fails, the fixture keeps the definition it already had. The tests then stop
        // at their own check of the loaded reference, where the failure is reported.
        if (loaded)
            core->coreDef = loaded;
    }

    // Declared before the reference loaded from it, so it is constructed first and destroyed last.
    ContentDatabase content;
    AssetRef<CoreDef> loaded;
};

// Starts from the definition's own list of sections and adds those forced by single levels, so a
// wrong reference in a level record is caught too.
TEST_F(CoreContent, TheCoreDefinitionLoadsAndEveryTemplateIsASection) {
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
    std::vector<AssetRef<SceneObject>> all = loaded->GetAllSections();
    for (const auto* list :
         {&loaded->defaultLevels, &loaded->newFirstLevels, &loaded->defautLevelWithDiamond}) {
        EXPECT_FALSE(list->empty());
        for (const LevelDef& level : *list) {
            EXPECT_GT(level.sectionCount, 0);
            // Forced sections take up places in the level, so there cannot be more of them than
            // the level has sections.
            EXPECT_LE(static_cast<int>(level.forcedSections.size()), level.sectionCount);
            all.insert(all.end(), level.forcedSections.begin(), level.forcedSections.end());
        }
    }
    for (const auto* pool :
         {&loaded->basicSections, &loaded->bossSections, &loaded->bigBossSections,
          &loaded->bonus_Tinf_BInf_Sections, &loaded->bonus_Tinf_Sections, &loaded->bonus_BInf_Sections,
          &loaded->bonus_Chest_Sections, &loaded->bonus_Diamond_Sections})
        EXPECT_FALSE(pool->empty());
    for (const auto& t : all) {
        // Stops the test on an empty reference, since the lines below look inside the template.
        ASSERT_TRUE(t);
        EXPECT_THAT(t.Path(), StartsWith("templates/sections/"));
        EXPECT_NE(t->GetComponent<Section>(), nullptr) << t.Path();
        EXPECT_GT(t->ChildCount(), 0u) << t.Path();
    }
}

// Walks through eight flag combinations, with three seeds for each level. Within a level, every
// place must receive a section and no template may appear twice.
TEST_F(CoreContent, NoDrawExhaustsAPoolForAnyAuthoredLevelUnderAnyFlags) {
    ASSERT_TRUE(loaded);
    // The lists differ in length, so the longest decides how far to go. The product of the two
    // intervals covers one full cycle: with a bonus every 3 levels and a big boss every 5, that is
    // 15 further levels.
    const std::size_t longest = std::max(
        {loaded->defaultLevels.size(), loaded->newFirstLevels.size(), loaded->defautLevelWithDiamond.size()});
    // Past the lists' ends, far enough to meet every bonus and big-boss combination on the last record.
    const int levels = static_cast<int>(longest) + loaded->bonusEveryXLevel * loaded->bigBossEveryXLevel + 1;
    for (bool bonus : {true, false})
        for (bool newFirst : {true, false})
            for (bool diamond : {true, false}) {
                SetFlag(ABFeatures::FEAT_BONUS, bonus);
                SetFlag(ABFeatures::FEAT_NEW_FIRST_LEVELS, newFirst);
                SetFlag(ABFeatures::FEAT_BONUS_DIAMOND, diamond);
                for (int level = 0; level < levels; ++level)
                    for (int seed : {0, 7, -42}) {
                        const auto paths = Paths(Compose(level, seed));
                        EXPECT_THAT(paths, ::testing::Each(::testing::Ne("<none>")))
                            << "level " << level << " seed " << seed;
                        // A set drops duplicates, so five paths with one repeated would give a
                        // size of 4 and fail.
                        EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size())
                            << "level " << level << " seed " << seed;
                    }
            }
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

TEST(LevelPreview, ShowsCountBossBonusAndEveryTemplateTheSameWayTwice) {
    const auto db = GameContent();
    ContentDatabase& content = *db;
    std::string error;
    // Level index 14: a bonus level (every third) and a big-boss level (every fifth).
    const auto preview = PreviewLevel(content, {.level = 14, .seed = 1234}, error);
    ASSERT_TRUE(preview.has_value()) << error;
    const Json json = preview->ToJson();
    const int count = json["sectionCount"].get<int>();
    EXPECT_EQ(json["level"], 14);
    EXPECT_EQ(json["seed"], 1234);
    EXPECT_EQ(json["cohort"], "");
    // Levels are counted from 0, so index 14 is the fifteenth, divisible by both 3 and 5. The
    // bonus then takes the last place and pushes the boss to the one before it.
    EXPECT_EQ(json["bonusSectionIdx"], count - 1);
    EXPECT_EQ(json["bossSectionIdx"], count - 2);
    EXPECT_EQ(json["bigBoss"], true);
    ASSERT_EQ(json["sections"].size(), static_cast<std::size_t>(count));
    EXPECT_THAT(json["sections"][count - 2]["template"].get<std::string>(),
                StartsWith("templates/sections/big_boss/"));
    EXPECT_EQ(json["sections"][count - 1]["source"], "bonus_Chest_Sections");
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(json["sections"][i]["index"], i);

    // A second request with the same level and seed must give an identical result, so nothing may
    // carry over from the first.
    const auto again = PreviewLevel(content, {.level = 14, .seed = 1234}, error);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->ToJson(), json);
}

// Level index 2 is the third level and so due for a bonus. Level and seed stay the same for the
// first two previews, so only the cohort can explain the difference: a diamond section in one, and
// in the other an index of -1, which means no bonus section.
TEST(LevelPreview, TheCohortDecidesTheFlags) {
    const auto db = GameContent();
    ContentDatabase& content = *db;
    std::string error;
    const auto diamond = PreviewLevel(content, {.level = 2, .seed = 5, .cohort = "diamond_bonus"}, error);
    ASSERT_TRUE(diamond.has_value()) << error;
    EXPECT_EQ(diamond->sections.back().source, "bonus_Diamond_Sections");
    const auto lean = PreviewLevel(content, {.level = 2, .seed = 5, .cohort = "lean"}, error);
    ASSERT_TRUE(lean.has_value()) << error;
    EXPECT_EQ(lean->bonusSectionIdx, -1); // no bonus sections in that cohort
    const auto firstLevels =
        PreviewLevel(content, {.level = 0, .seed = 5, .cohort = "new_first_levels"}, error);
    ASSERT_TRUE(firstLevels.has_value()) << error;
    EXPECT_EQ(firstLevels->sections.front().sectionTemplate, "templates/sections/tutorial/two_crates");
}

// A wrong path must give an empty result and an error that names the path, not a preview built
// from defaults.
TEST(LevelPreview, MissingDefinitionsAreReportedNotFaked) {
    const auto db = GameContent();
    ContentDatabase& content = *db;
    std::string error;
    EXPECT_FALSE(PreviewLevel(content, {.coreDefPath = "defs/nothing_here"}, error).has_value());
    EXPECT_THAT(error, ::testing::HasSubstr("defs/nothing_here"));
}

// The fixture keeps its own feature controller alive during the test. The preview has to return
// nothing and explain why, even though the content itself could be loaded.
TEST_F(CoreContent, APreviewRefusesToRunBesideALiveFeatureController) {
    std::string error;
    EXPECT_FALSE(PreviewLevel(content, {}, error).has_value());
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace sb::testing
