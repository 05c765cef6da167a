// Level composition: level records, section counts, boss and bonus slots, seeded template draws.
#include "engine/base/Log.h"
#include "src/core/CoreController.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/toolkit/random/RandomPoolUtils.h"
#include "src/toolkit/random/SeededRandom.h"

#include <fmt/format.h>

#include <algorithm>

namespace sb {

namespace {
// Empty lists that live as long as the program, so the functions below can return a reference even
// when there is no core definition.
const std::vector<LevelDef> NoLevels;
const std::vector<SectionPoolElem> NoSections;

// Level indices start at 0 but the rhythm counts from 1: with every = 5 the matching indices are
// 4, 9, 14. Zero switches the rhythm off and must be tested before the remainder is taken. The sum
// is widened to 64 bits so that the largest index cannot overflow.
bool IsMultipleOf(std::int32_t levelIdx, std::int32_t every) {
    return every != 0 && (static_cast<std::int64_t>(levelIdx) + 1) % every == 0;
}
} // namespace

bool CoreController::IsFeatureOn(std::string_view id) {
    return ABTests::ABFeaturesController::IsActive(id);
}

// The order of the tests is the priority: with both flags on, the diamond list wins. The reference
// points into the core definition, so callers must copy a record before changing it.
const std::vector<LevelDef>& CoreController::GetLevelList() const {
    if (!coreDef)
        return NoLevels;
    if (IsFeatureOn(ABFeatures::FEAT_BONUS_DIAMOND))
        return coreDef->defautLevelWithDiamond;
    if (IsFeatureOn(ABFeatures::FEAT_NEW_FIRST_LEVELS))
        return coreDef->newFirstLevels;
    return coreDef->defaultLevels;
}

// Takes a private copy of the level's record, so growth can change its section count without
// touching the shared definition. With 10 records, index 14 copies record 9 and index -2 copies
// record 0. Growth still receives the unclamped index, since it needs the distance past the last
// record.
void CoreController::SetCurrentLevelIdx(std::int32_t idx, std::int32_t seed) {
    currentLevelIdx = idx;
    levelSeed = seed;
    const std::vector<LevelDef>& levels = GetLevelList();
    // Must come before the subtraction below, which would wrap around on an empty list. Clearing
    // the record makes GetLevelSectionCount fall back to its default, though the index and seed
    // are already the new ones.
    if (levels.empty()) {
        Log::Error(fmt::format("No level record for level {}: the level list in use is empty", idx), this);
        currentLevelDef.reset();
        return;
    }
    const std::size_t last = levels.size() - 1;
    const std::size_t at = idx < 0 ? 0 : std::min(static_cast<std::size_t>(idx), last);
    currentLevelDef = levels[at];
    // Past the last record the levels keep lengthening, so the endless tail does not flatten out.
    if (coreDef)
        currentLevelDef->sectionCount = coreDef->levelGrowth.SectionCount(currentLevelDef->sectionCount, idx,
                                                                          static_cast<std::int32_t>(last));
}

// A challenge outranks the level record; 10 stands in when there is neither.
std::int32_t CoreController::GetLevelSectionCount() const {
    if (currentChallenge)
        return static_cast<std::int32_t>(currentChallenge->sections.size());
    if (currentLevelDef)
        return currentLevelDef->sectionCount;
    return 10;
}

bool CoreController::BonusEnabled() const {
    return IsFeatureOn(ABFeatures::FEAT_BONUS);
}

bool CoreController::LevelHasBonus() const {
    return BonusEnabled() && coreDef && IsMultipleOf(currentLevelIdx, coreDef->bonusEveryXLevel);
}

bool CoreController::IsBigBossXLevel() const {
    return coreDef && IsMultipleOf(currentLevelIdx, coreDef->bigBossEveryXLevel);
}

bool CoreController::IsLastSection() const {
    return currentSectionIdx == GetLevelSectionCount() - 1;
}

bool CoreController::IsBossSection() const {
    return currentSectionIdx == BossSectionIdx();
}

bool CoreController::IsBonusSection() const {
    return LevelHasBonus() && currentSectionIdx == GetLevelSectionCount() - 1;
}

// The boss takes the last slot, or the one before it when the level ends with a bonus: of 10
// sections, index 9 without a bonus and 8 with one.
std::int32_t CoreController::BossSectionIdx() const {
    return GetLevelSectionCount() - 1 - (LevelHasBonus() ? 1 : 0);
}

// -1 means no bonus slot.
std::int32_t CoreController::BonusSectionIdx() const {
    return LevelHasBonus() ? GetLevelSectionCount() - 1 : -1;
}

bool CoreController::IsBigBoss() const {
    return IsBossSection() && IsBigBossXLevel();
}

// IsBigBoss also asks whether the current section is the boss slot, so anywhere else this gives
// the ordinary boss pool, even on a big-boss level.
const std::vector<SectionPoolElem>& CoreController::BossPool() const {
    const CoreDef* def = coreDef.Get();
    if (!def)
        return NoSections;
    return IsBigBoss() ? def->bigBossSections : def->bossSections;
}

const std::vector<SectionPoolElem>& CoreController::BonusPool() const {
    const CoreDef* def = coreDef.Get();
    if (!def)
        return NoSections;
    return IsFeatureOn(ABFeatures::FEAT_BONUS_DIAMOND) ? def->bonus_Diamond_Sections
                                                       : def->bonus_Chest_Sections;
}

// Tries sources in a fixed order: challenge, template forced by the level record, boss slot, bonus
// slot, basic pool. A forced template therefore replaces even a boss. Nothing is recorded here;
// that is left to PrepareCurrentSection.
SectionChoice CoreController::ChooseCurrentSection() const {
    if (currentChallenge) {
        const auto& sections = currentChallenge->sections;
        if (currentSectionIdx >= 0 && static_cast<std::size_t>(currentSectionIdx) < sections.size())
            return {sections[static_cast<std::size_t>(currentSectionIdx)], "challenge"};
        // An index outside the challenge gives an empty template and does not fall through to the
        // level's pools.
        return {{}, "challenge"};
    }
    if (currentLevelDef && currentSectionIdx >= 0 &&
        static_cast<std::size_t>(currentSectionIdx) < currentLevelDef->forcedSections.size())
        return {currentLevelDef->forcedSections[static_cast<std::size_t>(currentSectionIdx)], "forced"};
    if (!coreDef)
        return {};
    if (IsBossSection())
        return {DrawSection(BossPool()), IsBigBoss() ? "bigBossSections" : "bossSections"};
    if (IsBonusSection())
        return {DrawSection(BonusPool()), IsFeatureOn(ABFeatures::FEAT_BONUS_DIAMOND)
                                              ? "bonus_Diamond_Sections"
                                              : "bonus_Chest_Sections"};
    return {DrawSection(BasicPool()), "basicSections"};
}

// Returns a copy because the weights are raised in place: a hard template of weight 3 with a bonus
// of 4 becomes 7. Entries authored with no weight stay as they are, so growth cannot bring them
// into play.
std::vector<SectionPoolElem> CoreController::BasicPool() const {
    if (!coreDef)
        return {};
    std::vector<SectionPoolElem> pool = coreDef->basicSections;
    const LevelGrowthDef& growth = coreDef->levelGrowth;
    const std::int32_t bonus = growth.HardWeightBonus(currentLevelIdx);
    if (bonus > 0)
        for (SectionPoolElem& e : pool)
            if (e.weight > 0 && std::find(growth.hardSections.begin(), growth.hardSections.end(),
                                          e.element) != growth.hardSections.end())
                e.weight += bonus;
    return pool;
}

// Each template found joins the level's history, which later draws avoid. Preparing the same drawn
// section twice can therefore give two different templates, except at section 0, where the history
// starts afresh.
SectionChoice CoreController::PrepareCurrentSection() {
    if (currentSectionIdx == 0)
        levelPreviousSection.clear();
    SectionChoice choice = ChooseCurrentSection();
    if (choice.sectionTemplate)
        levelPreviousSection.push_back(choice.sectionTemplate);
    else
        Log::Error(fmt::format("No section template for section {} of level {} ({})", currentSectionIdx,
                               currentLevelIdx, choice.source.empty() ? "no core definition" : choice.source),
                   this);
    return choice;
}

void CoreController::CreateCurrentSection() {
    const SectionChoice choice = PrepareCurrentSection();
    if (choice.sectionTemplate)
        CreateSection(choice.sectionTemplate);
}

// Draws straight from the pool, passing over challenge and forced templates, and adds nothing to
// the history itself.
void CoreController::CreateBossSection() {
    CreateSection(DrawSection(BossPool()));
}

void CoreController::CreateBonusSection() {
    CreateSection(DrawSection(BonusPool()));
}

void CoreController::CreateBasicSection() {
    CreateSection(DrawSection(BasicPool()));
}

// Repeatable: the same level seed, section index, history and pool give the same template, because
// a new generator is seeded on each call. Seed 100 at section 3 draws with 103. Templates already
// in the history are left out first, and an empty reference comes back if the draw yields nothing.
AssetRef<SceneObject> CoreController::DrawSection(const std::vector<SectionPoolElem>& pool) const {
    std::vector<SectionPoolElem> available;
    available.reserve(pool.size());
    for (const SectionPoolElem& e : pool)
        if (std::find(levelPreviousSection.begin(), levelPreviousSection.end(), e.element) ==
            levelPreviousSection.end())
            available.push_back(e);
    // 32-bit signed addition with wrap-around, done on the unsigned bits.
    const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(levelSeed) +
                                                static_cast<std::uint32_t>(currentSectionIdx));
    SeededRandom random = SeededRandom::FromSigned(seed);
    return RandomPoolUtils::DrawElementFromPool(random, available).value_or(AssetRef<SceneObject>());
}

void CoreController::SetCurrentChallenge(std::shared_ptr<ChallengeDef> challenge) {
    currentChallenge = std::move(challenge);
}

const std::vector<AssetRef<SceneObject>>& CoreController::ChallengeSections() const {
    static const std::vector<AssetRef<SceneObject>> none;
    return currentChallenge ? currentChallenge->sections : none;
}

// The level record was never touched by the challenge, so section count and choice go back to it
// at once.
void CoreController::ClearChallenge() {
    currentChallenge.reset();
}

} // namespace sb
