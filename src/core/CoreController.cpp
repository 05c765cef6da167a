// The run: states with timed transitions, balls, score, the fire-mode meter, the second chance.
#include "src/core/CoreController.h"

#include "engine/base/Log.h"
#include "src/core/BombBallPickup.h"
#include "src/core/Cannon.h"
#include "src/core/Currency.h"
#include "src/core/FireMode.h"
#include "src/core/HitCountOverride.h"
#include "src/core/HitTarget.h"
#include "src/core/MovingPlatform.h"
#include "src/services/ABFeatures.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/services/WorldFxPlayer.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/toolkit/vibration/VibrationManager.h"

#include <fmt/format.h>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<GameState>() {
    // The numbers repeat the enumerators' values in the header, so a state added or renumbered
    // there needs the same change here.
    static const EnumInfo info{"GameState",
                               {{"WARMUP", 0},
                                {"STARTED", 1},
                                {"SECTION_TRANSITION_OUT", 2},
                                {"SECTION_TRANSITION_IN", 3},
                                {"LEVEL_TRANSITION", 4},
                                {"GAME_OVER", 5}}};
    return info;
}

namespace {
// Pooled copies go back to their pools and anything else is destroyed; what is only destroyed at the
// end of the frame leaves the container at once, so the next section starts in an empty one.
void ClearChildren(SceneObject& cont) {
    Pooling::PoolsManager::ReleaseAllPooledChildren(cont);
    // Children are taken from the end until none are left. ReleaseObject may or may not take the
    // child out of the container at once, so the count is compared before and after. If it has not
    // dropped, the child is hidden and detached by hand; without that the loop would meet the same
    // child for ever.
    while (cont.ChildCount() > 0) {
        SceneObject* child = cont.Child(cont.ChildCount() - 1);
        const std::size_t before = cont.ChildCount();
        Pooling::PoolsManager::ReleaseObject(child);
        if (cont.ChildCount() == before) {
            child->SetActive(false);
            child->SetParent(nullptr, false);
        }
    }
}

// An unset or dead reference is skipped, and SetActive is called only on a real change, because
// UpdateDisplay asks for every icon's state each frame.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get(); o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}
} // namespace

// Deadlines such as nextStateTime are absolute times on this clock, so they must be compared with
// Now() and not with a duration.
double CoreController::Now() const {
    return Time().Time();
}

void CoreController::Awake() {
    ForceFireMode = false;
    OverrideBall = {};
    CheatInfiniteBalls = false;
    fireModeScore = 0;
}

// Builds a fresh attempt on top of Quit, which puts the section index back to 0 before
// CreateCurrentSection picks a template from it. Listeners of onLevelStarted already find the
// section made and the counts reset.
void CoreController::Warmup() {
    if (SceneObject* cont = cannonCont.Get())
        cont->SetActive(true);
    // The same reset as leaving a run: warm-up state, an empty play area, the cannon in place.
    Quit();
    score = 0;
    // With the feature on, the meter carries over from one attempt to the next, though GameOver
    // still empties it.
    if (!IsFeatureOn(ABFeatures::FEAT_FIRE_MODE_NO_RESET))
        fireModeScore = 0;
    // Both counts must be zero before a section is made, since CreateSection moves remaining balls
    // into the extra ones and would hand the old run's leftovers to the new run.
    remainingBallCount = 0;
    extraBallCount = 0;
    continueUsed = false;
    CreateCurrentSection();
    onLevelStarted.Invoke();
    // A forced win lasts until the next warm-up: it is cleared here, after the onLevelStarted
    // listeners have run.
    ForceLevelWinOnSectionEnd = false;
}

// Relies on Warmup having made the section. Play does not begin here: SectionStarted opens the
// timed transition in, and Update activates the section when it is over.
void CoreController::Go() {
    SectionStarted();
    onGameStarted.Invoke();
}

void CoreController::Restart() {
    Warmup();
    Go();
}

void CoreController::StartChallenge(std::shared_ptr<ChallengeDef> challenge) {
    // The challenge must be current before Warmup, because it decides which section templates are
    // used and whether GrowSection applies.
    SetCurrentChallenge(std::move(challenge));
    Warmup();
    Go();
}

// Score, ball counts and continueUsed are left as they were; Warmup resets those. Clearing the
// exploding shot and the machine gun also turns OnFire off, unless ForceFireMode holds it on.
void CoreController::Quit() {
    currentState = GameState::WARMUP;
    currentSectionIdx = 0;
    nextIsExploding = false;
    machineGunBallCount = 0;
    nextAutofireTime = 0;
    currentSectionPrefab = {};
    currentSection = {};
    Cleanup();
    InitCannonPos();
}

void CoreController::Cleanup() {
    // Listeners are taken off while the pickups are still in place, before the container is
    // emptied below. A pickup that no longer exists gives null and is passed over.
    for (const PickupListener& l : pickupListeners) {
        BombBallPickup* pickup = l.pickup.Get();
        if (!pickup)
            continue;
        pickup->onPickup.RemoveListener(l.handle);
        // A taken pickup stays dead: back in its pool it would come out again unhittable. It leaves
        // its pool first, so its destruction is an expected one.
        if (pickup->Dead()) {
            SceneObject& object = pickup->Owner();
            if (auto* pooled = object.GetComponent<Pooling::PooledObject>())
                pooled->RemoveFromPool();
            object.SetActive(false);
            // Detached at once, so that ClearChildren below does not meet this object and try to
            // release it as well.
            object.SetParent(nullptr, false);
            sb::Destroy(&object);
        }
    }
    pickupListeners.clear();
    if (SceneObject* cont = instanceCont.Get())
        ClearChildren(*cont);
}

void CoreController::SetCannonPrefab(const AssetRef<SceneObject>& cannonTemplate) {
    SceneObject* cont = cannonCont.Get();
    if (!cont) {
        Log::Error("Cannot place a cannon: cannonCont is not set", this);
        return;
    }
    // The old cannon goes before the new one is made, so a failed copy leaves no cannon at all. A
    // template without a Cannon is still shown, but currentCannon stays empty.
    ClearChildren(*cont);
    currentCannon = {};
    SceneObject* copy =
        Pooling::PoolsManager::InstantiatePrefab(cannonTemplate, cont, Vec3(0), math::Identity(), false);
    if (!copy)
        return;
    currentCannon = Ref<Cannon>(copy->GetComponent<Cannon>());
    if (!currentCannon)
        Log::Error("The cannon template " + cannonTemplate.Path() + " has no Cannon", copy);
    copy->SetActive(true);
}

void CoreController::CreateSection(const AssetRef<SceneObject>& sectionTemplate) {
    currentSectionPrefab = sectionTemplate;
    // Balls left from the last section become extra balls: with 3 remaining and 2 extra, the new
    // section starts with 5 extra plus its own supply. SectionEnded zeroes the remaining count
    // first when the extra-ball feature is off, so nothing is carried then.
    extraBallCount += remainingBallCount;
    remainingBallCount = 0;
    machineGunBallCount = 0;
    nextAutofireTime = 0;
    // Emptied before the checks that can return early, so a failure leaves no section instead of
    // the previous one. Update then ends the empty section once the state is STARTED.
    currentSection = {};
    if (!sectionTemplate) {
        Log::Error("Cannot create a section without a template", this);
        return;
    }
    Scene* scene = GetScene();
    if (!scene) {
        Log::Error("Cannot create a section outside a scene", this);
        return;
    }
    SceneObject* copy = Pooling::PoolsManager::InstantiatePrefab(*sectionTemplate, *scene, instanceCont.Get(),
                                                                 Vec3(0), math::Identity(), false);
    if (!copy)
        return;
    copy->SetName(sectionTemplate->Name());
    copy->SetActive(true);
    currentSection = Ref<Section>(copy->GetComponent<Section>());
    if (!currentSection) {
        Log::Warning("The section template " + sectionTemplate.Path() + " has no Section", copy);
        return;
    }
    Section& section = *currentSection;
    // The order matters: growth follows Setup, listeners see the grown section before its warm-up,
    // and the supply is read only afterwards. Reading ballCount any earlier would miss what
    // GrowSection changed.
    section.Setup(coreDef.Get());
    GrowSection(section);
    onSectionCreated.Invoke(&section);
    section.Warmup();
    remainingBallCount = section.ballCount;
    SubscribeTargets();
    TrySpawnPickup(true);
    TrySpawnPickup(false);
}

void CoreController::GrowSection(Section& section) {
    // A challenge is authored as it is played; a bonus is a gift.
    if (!coreDef || currentChallenge || IsBonusSection())
        return;
    const LevelGrowthDef& growth = coreDef->levelGrowth;
    const float pace = growth.MotionPace(currentLevelIdx);
    // The pace is set before the boss branch returns, so platforms in boss sections speed up too.
    for (MovingPlatform* platform : section.Owner().GetComponentsInChildren<MovingPlatform>(true))
        platform->SetPace(pace);
    if (Boss* boss = section.GetBoss()) {
        // Bosses grow tougher heads, not a shorter supply. A head whose count is overridden when it
        // starts keeps the extra too.
        const std::int32_t extra = growth.ExtraBossHits(currentLevelIdx);
        // With an extra of 2, a breakable head of 3 hits takes 5, and an override of 4 becomes 6.
        // Heads that are not breakable keep their count.
        if (extra > 0) {
            for (const Ref<HitTarget>& head : boss->SubTargets())
                if (HitTarget* h = head.Get(); h && h->breakable)
                    h->OverrideHitCount(h->hitCount + extra);
            for (HitCountOverride* o : boss->Owner().GetComponentsInChildren<HitCountOverride>(true))
                o->hitCount += extra;
        }
        return;
    }
    // Changes the section's own count, which MaxBallCount and the out-of-balls check also read, so
    // they agree with the supply CreateSection hands out.
    section.ballCount = growth.BallCount(section.ballCount, currentLevelIdx);
}

void CoreController::SubscribeTargets() {
    SceneObject& root = currentSection->Owner();
    for (HitTarget* target : root.GetComponentsInChildren<HitTarget>()) {
        // The listener holds Refs instead of raw pointers. If the controller is gone when the
        // target dies, nothing is scored; if only the target is gone, OnTargetDeath receives null
        // and scores without a place.
        Ref<HitTarget> ref(target);
        Ref<CoreController> self(this);
        target->onDeath.AddListener([self, ref] {
            if (CoreController* c = self.Get())
                c->OnTargetDeath(ref.Get());
        });
    }
}

void CoreController::TestSection(const AssetRef<SceneObject>& sectionTemplate) {
    // Zeroed before CreateSection so that no balls carry over. The score, the meter and the
    // section index stay as they are.
    remainingBallCount = 0;
    extraBallCount = 0;
    machineGunBallCount = 0;
    nextAutofireTime = 0;
    Cleanup();
    CreateSection(sectionTemplate);
    SectionStarted();
}

void CoreController::ResetSection() {
    // The temporary copy keeps the argument from being an alias of currentSectionPrefab, which
    // CreateSection assigns while it still has to read its argument.
    TestSection(AssetRef<SceneObject>(currentSectionPrefab));
}

void CoreController::SectionStarted() {
    currentState = GameState::SECTION_TRANSITION_IN;
    // Without a coreDef the delay is zero, and the section is activated at the next Update that
    // sees this state.
    nextStateTime = Now() + (coreDef ? coreDef->delayPreSection : 0.0f);
    onSectionStarted.Invoke();
}

void CoreController::ActivateSection() {
    currentState = GameState::STARTED;
    if (Section* section = currentSection.Get())
        section->Activate();
    // Minus one means no shot yet. RunStartedChecks applies the time limit only when this is above
    // zero, so waiting before the first shot costs no time.
    firstBallTime = -1;
}

void CoreController::StartCurrentSection() {
    CreateCurrentSection();
    CheckOnBoarding();
    SectionStarted();
}

void CoreController::CheckOnBoarding() {
    // Indices count from 0, so 1 is the second section. The meter is set to the unlock score, not
    // raised by it, so a fuller meter drops to that value.
    if ((IsFeatureOn(ABFeatures::FEAT_ONBOARDING) && currentSectionIdx == 1) ||
        (IsFeatureOn(ABFeatures::FEAT_FIRE_TUTO_ON_BOSS) && IsBossSection()))
        fireModeScore = CurrentFireModeDef().fireModeUnlockScore;
}

void CoreController::SectionEnded() {
    Vibration::VibrationManager::Vibrate(Vibration::VibrationType::MEDIUM);
    Section* section = currentSection.Get();
    if (section)
        section->End();
    currentState = GameState::SECTION_TRANSITION_OUT;
    float pause = 0;
    if (coreDef) {
        // Winning is tested first, so a boss section that also ends the level gets the level's
        // pause and not the boss's.
        if (WinOnSectionCleared())
            pause = coreDef->delayPostLevel;
        else if (section && section->GetBoss())
            pause = coreDef->delayPostBoss;
        else
            pause = coreDef->delayPostSection;
    }
    nextStateTime = Now() + (pause + (section ? section->addPostDelay : 0.0f));
    if (remainingBallCount >= 1) {
        const std::int32_t perBall = coreDef ? coreDef->extraBallScoreLevelMul : 0;
        // For example, 3 balls left at 10 each on level index 4 give 10 * 3 * 5 = 150.
        lastBonusScore = perBall * remainingBallCount * GetScoreMultiplier();
        IncScore(lastBonusScore, nullptr, true);
        fireModeScore += remainingBallCount * CurrentFireModeDef().fireModeExtraBallScore;
        // With the feature on the balls are both paid for here and kept, and the next
        // CreateSection turns them into extra balls.
        if (!IsFeatureOn(ABFeatures::FEAT_EXTRA_BALLS))
            remainingBallCount = 0;
    } else {
        lastBonusScore = 0;
    }
    WinCurrencies();
    onSectionEnded.Invoke();
    // Parented to the controller so that the next clean-up leaves it playing.
    PlayFx(endSectionFx, instanceCont.Get(), &Owner());
    if (WinOnSectionCleared())
        PlayFx(levelClearedFx, instanceCont.Get(), &Owner());
    // Only the true last section completes a challenge; a win forced by ForceLevelWinOnSectionEnd
    // does not raise this event.
    if (IsLastSection() && currentChallenge)
        onChallengeSucceed.Invoke(currentChallenge);
    if (!IsLastSection() && IsFeatureOn(ABFeatures::FEAT_ADS_AFTER_SECTION))
        if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
            sdk->IncrementGamesPlayed();
}

void CoreController::StartNextSection() {
    Cleanup();
    // Asked before the index moves on, so it judges the section that has just ended. Increasing
    // the index first would end the level one section early.
    if (WinOnSectionCleared()) {
        currentState = GameState::LEVEL_TRANSITION;
        onGameEnded.Invoke();
        return;
    }
    currentSectionIdx += 1;
    StartCurrentSection();
    if (IsFeatureOn(ABFeatures::FEAT_ADS_AFTER_SECTION))
        if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
            sdk->ShowInterstitial(nullptr, false, std::nullopt);
}

void CoreController::GameOver() {
    // Continue does not give the meter back. The section and its objects are left in place, since
    // Continue resumes in them.
    fireModeScore = 0;
    currentState = GameState::GAME_OVER;
    onGameOver.Invoke();
}

bool CoreController::CanContinue() const {
    return currentState == GameState::GAME_OVER && !continueUsed && !currentChallenge;
}

void CoreController::Continue() {
    // Added to what is left, so a run lost on the clock with 2 balls and a grant of 3 resumes with
    // 5.
    remainingBallCount += coreDef ? coreDef->continueBallCount : 0;
    // A run lost on the clock would be lost again at once: the second chance gives the section a
    // fresh time limit, counted from the next shot.
    if (const Section* section = currentSection.Get(); section && section->durationMax > 0 &&
                                                       firstBallTime > 0 &&
                                                       Now() - firstBallTime > section->durationMax)
        firstBallTime = -1;
    // Set directly instead of through ActivateSection, so the section is not activated a second
    // time and a clock still within its limit keeps running.
    currentState = GameState::STARTED;
    onGameContinued.Invoke();
    continueUsed = true;
}

void CoreController::IncScore(std::int32_t amount, SceneObject* place, bool bonus) {
    score += amount;
    // The total is updated first, so a listener that reads Score() finds the amount already
    // included.
    onScore.Invoke(amount, place, bonus);
}

void CoreController::OnTargetDeath(HitTarget* target) {
    // Target points are not multiplied by the level; SectionEnded applies GetScoreMultiplier only
    // to the bonus for unused balls.
    IncScore(coreDef ? coreDef->targetScore : 0, target ? &target->Owner() : nullptr, false);
    fireModeScore += CurrentFireModeDef().fireModeTargetScore;
}

std::int32_t CoreController::GetScoreMultiplier() const {
    // Level index 0 gives 1 and index 4 gives 5, while a challenge pays the same whatever the
    // level.
    return currentChallenge ? 1 : currentLevelIdx + 1;
}

// The section's full supply, not the balls still left.
std::int32_t CoreController::MaxBallCount() const {
    const Section* section = currentSection.Get();
    return section ? section->ballCount : 0;
}

bool CoreController::HasExtraBall() const {
    return IsFeatureOn(ABFeatures::FEAT_EXTRA_BALLS);
}

void CoreController::Update() {
    const double now = Now();
    // A section that failed to load is skipped rather than played for ever.
    if (currentState == GameState::STARTED && (!currentSection || currentSection->IsEnded()))
        SectionEnded();
    // Pushing this time forward while fire mode is on keeps the last-ball delay from starting
    // until it is over.
    if (OnFire())
        lastBallThrowTime = now;
    switch (currentState) {
    case GameState::SECTION_TRANSITION_IN:
        if (now >= nextStateTime)
            ActivateSection();
        break;
    case GameState::SECTION_TRANSITION_OUT:
        if (now >= nextStateTime)
            StartNextSection();
        break;
    case GameState::STARTED:
        RunStartedChecks(now);
        break;
    case GameState::WARMUP:
    case GameState::LEVEL_TRANSITION:
    case GameState::GAME_OVER:
        break;
    }
    UpdateDisplay();
}

void CoreController::RunStartedChecks(double now) {
    const Section* section = currentSection.Get();
    const std::int32_t sectionBalls = section ? section->ballCount : 0;
    const float lastBallDelay = coreDef ? coreDef->lastBallDelay : 0.0f;
    // The delay leaves the last ball time to land: with a delay of 2 and a last throw at 30, the
    // attempt is lost only after 32. A section whose own supply is 0 cannot end this way.
    if (remainingBallCount <= 0 && sectionBalls > 0 && now - lastBallThrowTime > lastBallDelay) {
        // A section that wins on time-out cannot be lost (a bonus after the boss): running dry ends
        // it as its clock would. Otherwise the attempt is lost once, for the balls, even when the
        // time runs out in the same frame.
        if (section && section->winOnTimeout)
            SectionEnded();
        else
            GameOver();
        return;
    }
    if (section && section->durationMax > 0 && firstBallTime > 0 &&
        now - firstBallTime > section->durationMax) {
        if (section->winOnTimeout)
            SectionEnded();
        else
            GameOver();
        return;
    }
    // The returns above keep shots from being fired in the frame that ends the section. A next
    // time of zero or less means no shot is scheduled.
    if (machineGunBallCount > 0 && nextMachineGunBallTime > 0 && nextMachineGunBallTime <= now)
        FireMachineGun(currentAimDir);
    // Once a touch has started automatic fire it runs until the section ends or the attempt is
    // lost, whatever the ball count: the supply only decides whether a touch may start it.
    if (currentSection && currentSection->autoFire && nextAutofireTime > 0 && nextAutofireTime <= now)
        FireAuto(currentAimDir);
}

void CoreController::UpdateDisplay() {
    if (Animator* cam = camAnimator.Get())
        cam->SetBool("Warmup", currentState == GameState::WARMUP);
    SetShown(ballsInCrate, remainingBallCount > 0);
    SetShown(extraBallsInCrate, extraBallCount > 0);
    if (FireMode* fm = fireMode.Get())
        fm->SetOn(OnFire());
    // With 3 balls, icons 0 to 2 are shown; a count above the list's size shows them all. The
    // index is cast to signed because comparing a negative count as unsigned would light every
    // icon.
    for (std::size_t i = 0; i < ballList.size(); ++i)
        SetShown(ballList[i], remainingBallCount > static_cast<std::int32_t>(i));
    for (std::size_t i = 0; i < extraBallList.size(); ++i) {
        const bool shown = extraBallCount > static_cast<std::int32_t>(i);
        SetShown(extraBallList[i], shown);
        // Both crates show the same state, index by index, and the check allows the right cannon's
        // list to be the shorter one.
        if (i < extraBallListRightCannon.size())
            SetShown(extraBallListRightCannon[i], shown);
    }
}

void CoreController::PlayFx(const AssetRef<SceneObject>& fx, SceneObject* spawner, SceneObject* parent) {
    if (!fx)
        return;
    WorldFxPlayer::Play(FX::Of(fx), spawner, parent);
}

// Must run before the clean-up, while the section and its spawner still exist. Without a spawner
// there is neither an event nor a payout; without a coreDef the event still fires, with 0.
void CoreController::WinCurrencies() {
    CurrencySpawner* spawner = Owner().GetComponentInChildren<CurrencySpawner>();
    if (!spawner)
        return;
    const std::int32_t amount =
        coreDef ? (currentChallenge ? coreDef->winEventCurrenciesCount : coreDef->winLevelCurrenciesCount)
                : 0;
    onWinCurrency.Invoke(amount);
    spawner->Spawn(coreDef, amount);
}

void CoreController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("coreDef", coreDef);
    r.Field("instanceCont", instanceCont);
    r.Field("throwOrigin", throwOrigin);
    r.Field("rightCannonthrowOrigin", rightCannonthrowOrigin);
    r.Field("camAnimator", camAnimator);
    r.Field("cannonCont", cannonCont);
    r.Field("endSectionFx", endSectionFx);
    r.Field("levelClearedFx", levelClearedFx);
    r.Field("shootFx", shootFx);
    r.Field("fxShootCont", fxShootCont);
    r.Field("ballsInCrate", ballsInCrate);
    r.Field("ballList", ballList);
    r.Field("extraBallsInCrate", extraBallsInCrate);
    r.Field("extraBallList", extraBallList);
    r.Field("extraBallListRightCannon", extraBallListRightCannon);
    r.Field("rightChestDefault", rightChestDefault);
    r.Field("rightChestRightCannon", rightChestRightCannon);
    r.Field("fireMode", fireMode);
    r.Field("defaultCannonPos", defaultCannonPos);
    r.Field("rightCannonPos", rightCannonPos);
    r.Field("onLevelStarted", onLevelStarted);
    r.Field("onGameStarted", onGameStarted);
    r.Field("onSectionStarted", onSectionStarted);
    r.Field("onSectionEnded", onSectionEnded);
    r.Field("onGameOver", onGameOver);
    r.Field("onGameContinued", onGameContinued);
    r.Field("onGameEnded", onGameEnded);
    r.Field("onThrowBall", onThrowBall);
    r.Field("onThrowExtraBall", onThrowExtraBall);
    r.Field("onChallengeSucceed", onChallengeSucceed);
    r.Field("onScore", onScore);
    r.Field("onWinCurrency", onWinCurrency);
    // Some of these names differ from the members, such as CurrentState for currentState, so
    // anything that looks an entry up by name must use the string written here.
    r.State("CurrentState", currentState);
    r.State("CurrentLevelIdx", currentLevelIdx);
    r.State("CurrentSectionIdx", currentSectionIdx);
    r.State("RemainingBallCount", remainingBallCount);
    r.State("ExtraBallCount", extraBallCount);
    r.State("MachineGunBallCount", machineGunBallCount);
    r.State("NextIsExploding", nextIsExploding);
    r.State("Score", score);
    r.State("LastBonusScore", lastBonusScore);
    r.State("FireModeScore", fireModeScore);
    r.State("ContinueUsed", continueUsed);
    r.State("nextStateTime", nextStateTime);
    r.State("firstBallTime", firstBallTime);
    r.State("lastBallThrowTime", lastBallThrowTime);
    r.State("levelSeed", levelSeed);
    r.State("levelPreviousSection", levelPreviousSection);
    r.State("currentSectionPrefab", currentSectionPrefab);
    r.State("CurrentSection", currentSection);
    r.State("CurrentCannon", currentCannon);
}

} // namespace sb
