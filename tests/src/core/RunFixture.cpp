/*
 * Prepares a playable run in code: it wires the core to its scene nodes, fills the definition with
 * small fixed values and builds section templates from specs. A test calls UseLevel first, then
 * StartPlaying, and only then KillTarget or ClearSection, which need a current section. The core,
 * the definition and the template map are shared by these steps, so values a test changes in `def`
 * should be set before the step that reads them.
 */
#include "tests/support/core/RunFixture.h"

#include "src/core/Boss.h"
#include "src/core/Currency.h"
#include "src/core/HitTarget.h"
#include "src/core/TargetsGroup.h"
#include "src/core/ThrownObject.h"
#include "src/services/SceneService.h"

namespace sb::testing {

RunTest::RunTest() {
    SceneService<PublisherSdk>::Provide(*scene, &sdk);
    SceneObject& root = core->Owner();
    instanceCont = scene->CreateObject("InstanceCont", &root);
    throwOrigin = scene->CreateObject("ThrowOrigin", &root);
    throwOrigin->SetPosition({0, 1, 1});
    rightOrigin = scene->CreateObject("RightThrowOrigin", &root);
    rightOrigin->SetPosition({2, 1, 1});
    cannonCont = scene->CreateObject("CannonCont", &root);
    defaultPos = scene->CreateObject("DefaultCannonPos", &root);
    rightPos = scene->CreateObject("RightCannonPos", &root);
    // Shifted 2 units along x, the same offset as the right throw origin, so cannon and origin
    // stay lined up.
    rightPos->SetPosition({2, 0, 0});
    core->instanceCont = Ref<SceneObject>(instanceCont);
    core->throwOrigin = Ref<SceneObject>(throwOrigin);
    core->rightCannonthrowOrigin = Ref<SceneObject>(rightOrigin);
    core->cannonCont = Ref<SceneObject>(cannonCont);
    core->defaultCannonPos = Ref<SceneObject>(defaultPos);
    core->rightCannonPos = Ref<SceneObject>(rightPos);

    ballTemplate = std::make_shared<SceneObject>("Ball");
    ballTemplate->AddComponent<ThrownObject>();
    def->thrownObjPrefab = AssetRef<SceneObject>(ballTemplate, "templates/test/ball");
    def->throwSpeed = 30;
    def->lastBallDelay = 2;
    def->delayPreSection = 1;
    def->delayPostSection = 1;
    def->delayPostBoss = 3;
    def->delayPostLevel = 2;
    def->machineGunBallCount = 5;
    def->machineGunBallDelay = 0.1f;
    def->fireModeDefault = {100, 10, 5};
    def->fireModeHarder = {150, 8, 4};
    def->continueBallCount = 3;
    def->targetScore = 1;
    def->pickupScoreBase = 5;
    def->pickupScoreLevelMul = 1;
    def->extraBallScoreLevelMul = 1;
    def->winLevelCurrenciesCount = 10;
    def->winEventCurrenciesCount = 40;
    def->bombBallSpawnChanceDefault = 0;
}

RunTest::~RunTest() {
    // The scene still exists while this body runs, so the pointer to `sdk` is withdrawn before
    // either of them is torn down.
    SceneService<PublisherSdk>::Provide(*scene, nullptr);
}

// Builds the tree root, then Boss if asked for, then Group with its targets; the coin spawner
// hangs on the root. The template is also stored in `templates` under its path, so building the
// same path again replaces the earlier entry.
AssetRef<SceneObject> RunTest::MakeSection(const std::string& path, const SectionSpec& spec) {
    // Names the root after the last path part: "templates/test/s0" gives "s0". Without a slash,
    // npos + 1 wraps to 0 and the whole path is used.
    auto root = std::make_shared<SceneObject>(path.substr(path.rfind('/') + 1));
    auto* section = root->AddComponent<Section>();
    section->ballCount = spec.ballCount;
    section->durationMax = spec.durationMax;
    section->winOnTimeout = spec.winOnTimeout;
    section->autoFire = spec.autoFire;
    section->addPostDelay = spec.addPostDelay;
    // Where the group will hang: the root, or the boss once one has been attached.
    SceneObject* holder = root.get();
    if (spec.boss) {
        auto boss = std::make_unique<SceneObject>("Boss");
        boss->AddComponent<Boss>();
        holder = root->AttachChild(std::move(boss));
    }
    auto group = std::make_unique<SceneObject>("Group");
    group->AddComponent<TargetsGroup>();
    for (int i = 0; i < spec.targets; ++i) {
        auto target = std::make_unique<SceneObject>("Target_" + std::to_string(i));
        auto* t = target->AddComponent<HitTarget>();
        t->breakable = true;
        // One hit is enough to kill, which KillTarget and ClearSection rely on, as they hit a
        // target just once.
        t->hitCount = 1;
        group->AttachChild(std::move(target));
    }
    holder->AttachChild(std::move(group));
    if (spec.currency) {
        auto spawner = std::make_unique<SceneObject>("Coins");
        spawner->AddComponent<CurrencySpawner>();
        root->AttachChild(std::move(spawner));
    }
    templates[path] = root;
    return AssetRef<SceneObject>(root, path);
}

void RunTest::UseLevel(int levelIdx, int count, const SectionSpec& spec) {
    // Makes `count` separate sections from equal specs. The count must not be negative, since the
    // cast would turn it into a huge size.
    UseLevel(levelIdx, std::vector<SectionSpec>(static_cast<std::size_t>(count), spec));
}

void RunTest::UseLevel(int levelIdx, const std::vector<SectionSpec>& specs) {
    std::vector<AssetRef<SceneObject>> forced;
    for (std::size_t i = 0; i < specs.size(); ++i)
        forced.push_back(MakeSection("templates/test/s" + std::to_string(i), specs[i]));
    // Fills the levels before the wanted one with empty definitions: index 2 gives three entries,
    // of which only the last is then replaced by the real level.
    def->defaultLevels.assign(static_cast<std::size_t>(levelIdx) + 1, LevelDef{});
    def->defaultLevels.back() = Level(static_cast<int>(specs.size()), forced);
    core->SetCurrentLevelIdx(levelIdx, 7);
}

void RunTest::StartPlaying() {
    core->Warmup();
    core->Go();
    // The extra 0.05 s carries the clock clearly past the delay, 1.05 s with the default of 1, so
    // the state is not read right on the boundary.
    StepSeconds(def->delayPreSection + 0.05);
    // A failed assertion leaves only this helper; the calling test runs on unless it checks for
    // fatal failures itself.
    ASSERT_EQ(core->CurrentState(), GameState::STARTED);
}

void RunTest::KillTarget(int index) {
    Section* section = core->CurrentSection();
    ASSERT_NE(section, nullptr);
    std::vector<HitTarget*> targets = section->Owner().GetComponentsInChildren<HitTarget>();
    // A negative index becomes a huge unsigned value and fails here too, before the list is
    // accessed.
    ASSERT_LT(static_cast<std::size_t>(index), targets.size());
    targets[static_cast<std::size_t>(index)]->HandleHit(nullptr);
}

void RunTest::ClearSection() {
    Section* section = core->CurrentSection();
    ASSERT_NE(section, nullptr);
    // The list is collected before the first hit, so the loop does not walk the tree while hits
    // change it. Targets already dead are passed over.
    for (HitTarget* t : section->Owner().GetComponentsInChildren<HitTarget>())
        if (!t->Dead())
            t->HandleHit(nullptr);
}

// Looks only at direct children of `instanceCont` and skips inactive ones. The pointers are
// borrowed from the scene, so fetch the list again after stepping, when balls may have been
// destroyed.
std::vector<SceneObject*> RunTest::Balls() const {
    std::vector<SceneObject*> out;
    for (const auto& child : instanceCont->Children())
        if (child->ActiveInHierarchy() && child->GetComponent<ThrownObject>())
            out.push_back(child.get());
    return out;
}

} // namespace sb::testing
