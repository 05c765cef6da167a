#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "src/core/Cannon.h"
#include "src/core/CoreDef.h"
#include "src/core/FireMode.h"
#include "src/core/Section.h"
#include "src/services/ChallengeDef.h"
#include "src/toolkit/random/SeededRandom.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sb {

class HitTarget;
class BombBallPickup;

// Where one attempt at a level stands.
enum class GameState {
    WARMUP = 0,
    STARTED = 1,
    SECTION_TRANSITION_OUT = 2,
    SECTION_TRANSITION_IN = 3,
    LEVEL_TRANSITION = 4,
    GAME_OVER = 5
};

template <>
const EnumInfo& EnumInfoOf<GameState>();

// The template chosen for a section index, and where it came from ("challenge", "forced", or the
// name of the pool it was drawn from).
struct SectionChoice {
    AssetRef<SceneObject> sectionTemplate;
    std::string_view source;
};

// The core game controller: one attempt at one level (or challenge). It composes the level (which
// template each section index uses, drawn from weighted pools by seed so that a seed always gives
// the same level), runs the attempt through its states with timed transitions, counts balls, score
// and the fire-mode meter, fires the cannon and offers one second chance.
class CoreController : public Component {
    SB_OBJECT(CoreController, Component)
public:
    using ChallengeEvent = GameEvent<std::shared_ptr<ChallengeDef>>;
    // Amount, where it was scored (or none), whether it is a bonus.
    using ScoreEvent = GameEvent<std::int32_t, SceneObject*, bool>;
    using WinCurrencyEvent = GameEvent<std::int32_t>;

    AssetRef<CoreDef> coreDef;
    // Parent of everything that belongs to the current section: the section, balls, pickups, coins,
    // shot effects. Cleared between sections.
    Ref<SceneObject> instanceCont;
    Ref<SceneObject> throwOrigin;
    Ref<SceneObject> rightCannonthrowOrigin;
    // The camera rig; its bool "Warmup" is on exactly while warming up.
    Ref<Animator> camAnimator;
    Ref<SceneObject> cannonCont;
    AssetRef<SceneObject> endSectionFx;
    // Played with the section's own when the section that wins the run ends.
    AssetRef<SceneObject> levelClearedFx;
    AssetRef<SceneObject> shootFx;
    Ref<SceneObject> fxShootCont;
    Ref<SceneObject> ballsInCrate;
    std::vector<Ref<SceneObject>> ballList;
    Ref<SceneObject> extraBallsInCrate;
    std::vector<Ref<SceneObject>> extraBallList;
    std::vector<Ref<SceneObject>> extraBallListRightCannon;
    Ref<SceneObject> rightChestDefault;
    Ref<SceneObject> rightChestRightCannon;
    Ref<FireMode> fireMode;
    Ref<SceneObject> defaultCannonPos;
    Ref<SceneObject> rightCannonPos;

    GameEvent<> onLevelStarted;
    GameEvent<> onGameStarted;
    GameEvent<> onSectionStarted;
    GameEvent<> onSectionEnded;
    GameEvent<> onGameOver;
    // A section was made and set up, before its warm-up: its looks can be themed.
    GameEvent<Section*> onSectionCreated;
    GameEvent<> onGameContinued;
    GameEvent<> onGameEnded;
    GameEvent<> onThrowBall;
    GameEvent<> onThrowExtraBall;
    ChallengeEvent onChallengeSucceed;
    ScoreEvent onScore;
    WinCurrencyEvent onWinCurrency;

    // --- the run

    // Prepares an attempt at the level set by SetCurrentLevelIdx: section 0 shown, not started.
    void Warmup();
    // Starts the prepared attempt.
    void Go();
    void Restart();
    void StartChallenge(std::shared_ptr<ChallengeDef> challenge);
    // Back to the warm-up state with an empty play area.
    void Quit();
    // Replaces the cannon under cannonCont.
    void SetCannonPrefab(const AssetRef<SceneObject>& cannonTemplate);
    // Debug: restart the current section from a template, or from the one it was made from.
    void TestSection(const AssetRef<SceneObject>& sectionTemplate);
    void ResetSection();
    // Clears the current section (the frame routine, and the skip button).
    void SectionEnded();
    void GameOver();
    bool CanContinue() const;
    // The caller checks CanContinue.
    void Continue();

    void IncScore(std::int32_t amount, SceneObject* place, bool bonus);
    void OnTargetDeath(HitTarget* target);
    std::int32_t GetScoreMultiplier() const;
    // Pays the section's currency when it holds an active currency spawner.
    void WinCurrencies();

    std::int32_t MaxBallCount() const;
    bool WinOnSectionCleared() const { return IsLastSection() || ForceLevelWinOnSectionEnd; }
    bool HasExtraBall() const;

    GameState CurrentState() const { return currentState; }
    double NextStateTime() const { return nextStateTime; }
    Cannon* CurrentCannon() const { return currentCannon.Get(); }
    std::int32_t RemainingBallCount() const { return remainingBallCount; }
    std::int32_t ExtraBallCount() const { return extraBallCount; }
    std::int32_t MachineGunBallCount() const { return machineGunBallCount; }
    bool NextIsExploding() const { return nextIsExploding; }
    double LastBallThrowTime() const { return lastBallThrowTime; }
    double FirstBallTime() const { return firstBallTime; }
    std::int32_t Score() const { return score; }
    std::int32_t LastBonusScore() const { return lastBonusScore; }
    std::int32_t FireModeScore() const { return fireModeScore; }
    bool ContinueUsed() const { return continueUsed; }

    // Debug switches and the level skip.
    bool ForceLevelWinOnSectionEnd = false;
    bool CheatInfiniteBalls = false;
    bool ForceFireMode = false;
    AssetRef<SceneObject> OverrideBall;
    // Debug and tests: the meter and the ball counts as the debug menu sets them.
    void SetFireModeScore(std::int32_t value) { fireModeScore = value; }
    void SetRemainingBallCount(std::int32_t value) { remainingBallCount = value; }
    void SetExtraBallCount(std::int32_t value) { extraBallCount = value; }

    // --- aiming and firing

    void Aim(const Vec3& dir) { currentAimDir = dir; }
    Vec3 CurrentAimDir() const { return currentAimDir; }
    // A touch's shot request.
    void Throw(const Vec3& dir);
    void FireDefault(const Vec3& dir);
    void FireAuto(const Vec3& dir);
    void FireMachineGun(const Vec3& dir);
    void FireBall(const Vec3& dir, bool withExtra, bool exploding, bool fire);
    void ThrowBall(const Vec3& dir, bool extra, bool exploding, bool fire);
    SceneObject* GetThrowOrigin() const;
    // Where a touch sends the ball. The point a touch along this camera ray means: the first solid
    // thing the ray meets in the play area ahead of the cannon's mouth, else the ray's point at the
    // section's depth.
    Vec3 TouchedPoint(const Vec3& rayOrigin, const Vec3& rayDirection) const;
    // The depth (world z) the current section's live targets stand at, on average.
    float SectionDepth() const;
    // The aim whose shot leaves the throw origin and passes through `point` (the flatter arc, or the
    // farthest-reaching one when it is out of reach): what Aim and Throw take.
    Vec3 AimDirThrough(const Vec3& point) const;
    bool IsRightCannon() const;
    void InitCannonPos();
    void SetCannonRotation(Vec3 dir);
    bool OnFire() const { return nextIsExploding || machineGunBallCount > 0 || ForceFireMode; }
    const FireModeDef& CurrentFireModeDef() const;
    bool FireModeReady() const;
    // The fire-mode button.
    void StartFireMode();
    void StartMachineGun();
    void TestNextExploding() { nextIsExploding = true; }
    void TestMachineGun() { StartMachineGun(); }
    double NextMachineGunBallTime() const { return nextMachineGunBallTime; }
    double NextAutofireTime() const { return nextAutofireTime; }
    // Pickups are tried once per created section, the bomb first.
    void TrySpawnPickup(bool bomb);
    float PickupChance(bool bomb) const;
    void OnPickupBomb(BombBallPickup* pickup);
    void OnPickupMachineGun(BombBallPickup* pickup);
    // Tests make the pickup draws repeatable.
    void SeedRandom(std::uint32_t seed) { random = SeededRandom(seed); }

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
    // template, makes it the current section, sets it up and hands out its balls.
    void CreateSection(const AssetRef<SceneObject>& sectionTemplate);
    // The basic pool with the hard templates weighted up for the current level.
    std::vector<SectionPoolElem> BasicPool() const;
    // The current level's share of difficulty on a fresh section copy: balls, motion, boss heads.
    void GrowSection(Section& section);
    void SectionStarted();
    void ActivateSection();
    void StartCurrentSection();
    void CheckOnBoarding();
    void StartNextSection();
    // Destroys everything of the current section.
    void Cleanup();

    // While a challenge is current its own templates, in order, are the level's sections.
    void SetCurrentChallenge(std::shared_ptr<ChallengeDef> challenge);
    void ClearChallenge();

    std::int32_t CurrentLevelIdx() const { return currentLevelIdx; }
    std::int32_t CurrentSectionIdx() const { return currentSectionIdx; }
    // The run's flow moves through the sections; previews and tests step it directly.
    void SetCurrentSectionIdx(std::int32_t idx) { currentSectionIdx = idx; }
    std::int32_t LevelSeed() const { return levelSeed; }
    const std::optional<LevelDef>& CurrentLevelDef() const { return currentLevelDef; }
    const std::shared_ptr<ChallengeDef>& CurrentChallenge() const { return currentChallenge; }
    // The current challenge's own sections, in order; none outside a challenge.
    const std::vector<AssetRef<SceneObject>>& ChallengeSections() const;
    const std::vector<AssetRef<SceneObject>>& LevelPreviousSection() const { return levelPreviousSection; }
    const AssetRef<SceneObject>& CurrentSectionPrefab() const { return currentSectionPrefab; }
    Section* CurrentSection() const { return currentSection.Get(); }

    // A feature flag as every rule reads it: through the feature controller, with its cache; off
    // when there is no controller.
    static bool IsFeatureOn(std::string_view id);

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateDisplay();
    void RunStartedChecks(double now);
    void SubscribeTargets();
    void PlayFx(const AssetRef<SceneObject>& fx, SceneObject* spawner, SceneObject* parent);
    double Now() const;

    GameState currentState = GameState::WARMUP;
    double nextStateTime = 0;
    Ref<Cannon> currentCannon;
    std::int32_t remainingBallCount = 0;
    std::int32_t extraBallCount = 0;
    std::int32_t machineGunBallCount = 0;
    bool nextIsExploding = false;
    double lastBallThrowTime = 0;
    double firstBallTime = -1;
    std::int32_t score = 0;
    std::int32_t lastBonusScore = 0;
    std::int32_t fireModeScore = 0;
    bool continueUsed = false;
    SeededRandom random{std::random_device{}()};
    double nextMachineGunBallTime = -1;
    double nextAutofireTime = 0;
    Vec3 currentAimDir{0, 0, 1};
    // Listeners on pooled copies must go when the copy goes back, or a reused copy would call twice.
    struct PickupListener {
        Ref<BombBallPickup> pickup;
        GameEvent<>::Handle handle = 0;
    };
    std::vector<PickupListener> pickupListeners;

    std::int32_t currentLevelIdx = 0;
    std::int32_t currentSectionIdx = 0;
    std::int32_t levelSeed = 0;
    std::optional<LevelDef> currentLevelDef;
    std::shared_ptr<ChallengeDef> currentChallenge;
    std::vector<AssetRef<SceneObject>> levelPreviousSection;
    AssetRef<SceneObject> currentSectionPrefab;
    Ref<Section> currentSection;
};

} // namespace sb
