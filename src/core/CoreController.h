#pragma once

#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "src/core/CoreDef.h"
#include "src/core/Section.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sb {

// The template chosen for a section index, and where it came from ("challenge", "forced", or the
// name of the pool it was drawn from).
struct SectionChoice {
    AssetRef<SceneObject> sectionTemplate;
    std::string_view source;
};

// The core game controller. This part composes levels: which level record applies, how many
// sections a level has, where its boss and bonus sections are, and which template each section
// index uses, drawn from weighted pools by seed so that a seed always gives the same level.
class CoreController : public Component {
    SB_OBJECT(CoreController, Component)
public:
    AssetRef<CoreDef> coreDef;
    // Parent of everything that belongs to the current section.
    Ref<SceneObject> instanceCont;

    // --- level composition

    // defautLevelWithDiamond with "Bonus_Diamond", else newFirstLevels with "New_First_Levels", else
    // defaultLevels.
    const std::vector<LevelDef>& GetLevelList() const;
    // Levels past the end of the list reuse its last record.
    void SetCurrentLevelIdx(std::int32_t idx, std::int32_t seed);
    // The challenge's sections when one is current, else the level record's count, else 10.
    std::int32_t GetLevelSectionCount() const;

    bool BonusEnabled() const;
    bool LevelHasBonus() const;
    bool IsBigBossXLevel() const;
    bool IsLastSection() const;
    bool IsBossSection() const;
    bool IsBonusSection() const;
    std::int32_t BossSectionIdx() const;
    std::int32_t BonusSectionIdx() const; // -1 without a bonus
    bool IsBigBoss() const;

    // Creates the section of CurrentSectionIdx from the template composition picks for it.
    void CreateCurrentSection();
    void CreateBossSection();
    void CreateBonusSection();
    void CreateBasicSection();

    // The template for CurrentSectionIdx, without changing anything (first match: challenge, forced,
    // boss, bonus, basic).
    SectionChoice ChooseCurrentSection() const;
    // Composition's bookkeeping around that choice: the used list is emptied at section 0 and the
    // chosen template is appended to it. Returns the choice; CreateCurrentSection instantiates it.
    SectionChoice PrepareCurrentSection();
    // One template drawn from the pool minus the templates already used in this level, with a
    // generator seeded by levelSeed + CurrentSectionIdx; none when nothing can be drawn.
    AssetRef<SceneObject> DrawSection(const std::vector<SectionPoolElem>& pool) const;
    const std::vector<SectionPoolElem>& BossPool() const;
    const std::vector<SectionPoolElem>& BonusPool() const;

    // Instantiates a section template under instanceCont through the pools, named after the
    // template, and makes it the current section.
    void CreateSection(const AssetRef<SceneObject>& sectionTemplate);

    // While a challenge is current its own templates, in order, are the level's sections.
    void SetCurrentChallenge(std::shared_ptr<Asset> challenge, std::vector<AssetRef<SceneObject>> sections);
    void ClearChallenge();

    std::int32_t CurrentLevelIdx() const { return currentLevelIdx; }
    std::int32_t CurrentSectionIdx() const { return currentSectionIdx; }
    // The run's flow moves through the sections; previews and tests step it directly.
    void SetCurrentSectionIdx(std::int32_t idx) { currentSectionIdx = idx; }
    std::int32_t LevelSeed() const { return levelSeed; }
    const std::optional<LevelDef>& CurrentLevelDef() const { return currentLevelDef; }
    const std::shared_ptr<Asset>& CurrentChallenge() const { return currentChallenge; }
    const std::vector<AssetRef<SceneObject>>& ChallengeSections() const { return challengeSections; }
    const std::vector<AssetRef<SceneObject>>& LevelPreviousSection() const { return levelPreviousSection; }
    const AssetRef<SceneObject>& CurrentSectionPrefab() const { return currentSectionPrefab; }
    Section* CurrentSection() const { return currentSection.Get(); }

    // A feature flag as every rule reads it: through the feature controller, with its cache; off
    // when there is no controller.
    static bool IsFeatureOn(std::string_view id);

    void Reflect(Reflector& r) override;

private:
    std::int32_t currentLevelIdx = 0;
    std::int32_t currentSectionIdx = 0;
    std::int32_t levelSeed = 0;
    std::optional<LevelDef> currentLevelDef;
    std::shared_ptr<Asset> currentChallenge;
    std::vector<AssetRef<SceneObject>> challengeSections;
    std::vector<AssetRef<SceneObject>> levelPreviousSection;
    AssetRef<SceneObject> currentSectionPrefab;
    Ref<Section> currentSection;
};

} // namespace sb
