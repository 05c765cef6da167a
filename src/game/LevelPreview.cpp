/*
 * Answers which sections a level and seed produce without playing the level. PreviewLevel loads
 * the two definitions, wires a small scene with a feature controller and a core controller, and
 * lets ComposeLevel step that controller through the sections. The result can then be turned into
 * JSON.
 */
#include "src/game/LevelPreview.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/scene/Scene.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/meta/PublisherSdkABCohortProvider.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/SceneService.h"

namespace sb {

Json LevelPreview::ToJson() const {
    Json sectionList = Json::array();
    for (const SectionPreview& s : sections)
        sectionList.push_back(
            {{"index", s.index},
             {"template", s.sectionTemplate.empty() ? Json(nullptr) : Json(s.sectionTemplate)},
             {"source", s.source}});
    return Json{{"level", level},
                {"seed", seed},
                {"cohort", cohort},
                {"sectionCount", sectionCount},
                {"bossSectionIdx", bossSectionIdx},
                {"bonusSectionIdx", bonusSectionIdx},
                {"bigBoss", bigBoss},
                {"sections", sectionList}};
}

LevelPreview ComposeLevel(CoreController& core, std::int32_t level, std::int32_t seed) {
    // The controller's state is changed here: its challenge is dropped, and it is left on section
    // 0 of this level. The level and seed must be set before the counts and indices are read, as
    // these are asked of the current level.
    core.ClearChallenge();
    core.SetCurrentLevelIdx(level, seed);
    LevelPreview preview;
    preview.level = level;
    preview.seed = seed;
    preview.sectionCount = core.GetLevelSectionCount();
    preview.bossSectionIdx = core.BossSectionIdx();
    preview.bonusSectionIdx = core.BonusSectionIdx();
    preview.bigBoss = core.IsBigBossXLevel();
    for (std::int32_t i = 0; i < preview.sectionCount; ++i) {
        // PrepareCurrentSection takes no index, so the section has to be made current first.
        // Sections are visited in ascending order, as in play; a count of 3 visits 0, 1 and 2.
        core.SetCurrentSectionIdx(i);
        const SectionChoice choice = core.PrepareCurrentSection();
        preview.sections.push_back({i, choice.sectionTemplate ? choice.sectionTemplate.Path() : std::string(),
                                    std::string(choice.source)});
    }
    core.SetCurrentSectionIdx(0);
    return preview;
}

namespace {
template <class T>
std::shared_ptr<T> LoadDef(ContentDatabase& content, const std::string& path, std::string& error) {
    std::shared_ptr<Object> asset = content.LoadAsset(path, typeid(T), &T::StaticType(), error);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    // The loader's own message is kept if there is one; this text covers an asset that loaded but
    // has another type. As any text already in the string also counts, callers should pass it in
    // empty.
    if (!typed && error.empty())
        error = path + ": not a " + T::StaticType().name;
    return typed;
}

} // namespace

std::optional<LevelPreview> PreviewLevel(ContentDatabase& content, const LevelPreviewRequest& request,
                                         std::string& error) {
    // The controller is reached through one process-wide instance, so a preview beside a running
    // one could mix up their flags.
    if (ABTests::ABFeaturesController::Instance()) {
        error = "a feature controller is already running; previews run on their own";
        return std::nullopt;
    }
    auto coreDef = LoadDef<CoreDef>(content, request.coreDefPath, error);
    if (!coreDef)
        return std::nullopt;
    auto featuresDef = LoadDef<ABTests::ABFeaturesDef>(content, request.featuresDefPath, error);
    if (!featuresDef)
        return std::nullopt;

    LocalPublisherSdkSettings settings;
    settings.cohort = request.cohort;
    LocalPublisherSdk sdk(settings);

    // The preview's own scene gets the preview's SDK, so the cohort asked for never reaches a game
    // running beside it; the scene goes before the SDK.
    Scene scene(nullptr, "LevelPreview");
    SceneService<PublisherSdk>::Provide(scene, &sdk);
    SceneObject* root = scene.CreateObject("Preview");
    root->SetActive(false); // wired before anything wakes up
    auto* provider = root->AddComponent<PublisherSdkABCohortProvider>();
    auto* features = root->AddComponent<ABTests::ABFeaturesController>();
    features->def = AssetRef<ABTests::ABFeaturesDef>(featuresDef, request.featuresDefPath);
    features->cohortProvider = Ref<ABTests::IABCohortProvider>(provider);
    auto* core = root->AddComponent<CoreController>();
    core->coreDef = AssetRef<CoreDef>(coreDef, request.coreDefPath);
    // Waking the components comes last, once the definitions and the cohort provider are in place,
    // and before ComposeLevel uses the controller.
    root->SetActive(true);

    LevelPreview preview = ComposeLevel(*core, request.level, request.seed);
    // ComposeLevel does not know the cohort, so it is filled in here. The preview holds only
    // numbers and its own strings, so it remains valid after the scene and SDK are destroyed on
    // return.
    preview.cohort = request.cohort;
    return preview;
}

} // namespace sb
