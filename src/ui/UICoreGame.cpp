/*
 * Drives the in-game screen: counters, section slots, banners, popping scores, timers, tutorials
 * and the skip and quit actions. OnSetup subscribes to the core and application controllers; their
 * events spawn the short-lived pieces, while Update polls the core each frame for the lasting
 * ones. Spawned pieces come from the pools, and those placed in the main container are remembered
 * for the frame so that Show can keep them. Clearing the level sets levelEnded_, which freezes the
 * counters and stops new score pops until a run starts or the screen is shown again.
 */
#include "src/ui/UICoreGame.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "src/core/CoreController.h"
#include "src/core/Section.h"
#include "src/meta/AppController.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/toolkit/localization/LocalizationManager.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "src/toolkit/utils/UIUtils.h"
#include "src/ui/UILevelCleared.h"

#include <fmt/format.h>

#include <algorithm>

namespace sb {

namespace {

bool FlagOn(const char* id) {
    return ABTests::ABFeaturesController::IsActive(id);
}
// Compares first, so the calls Update makes every frame touch an object only when its state has to
// change. Null is ignored.
void SetShown(SceneObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown)
        o->SetActive(shown);
}
template <class T>
void SetShown(const Ref<T>& c, bool shown) {
    if (T* t = c.Get())
        SetShown(&t->Owner(), shown);
}
// For a reference to a scene object this overload is preferred to the template, which would go
// through a component's owner.
void SetShown(const Ref<SceneObject>& o, bool shown) {
    SetShown(o.Get(), shown);
}
std::string Localized(const std::string& key) {
    Localization::LocalizationManager* loc = Localization::LocalizationManager::Instance();
    return loc ? loc->Localize(key) : key;
}
// What the pools do not own under the container, once they have taken theirs back.
void DestroyChildren(SceneObject& container) {
    // Gathered first and destroyed afterwards, so the list of children is not altered while it is
    // being walked.
    std::vector<SceneObject*> left;
    for (const auto& child : container.Children())
        if (child && !child->GetComponent<Pooling::PooledObject>())
            left.push_back(child.get());
    if (Scene* scene = container.GetScene())
        for (SceneObject* child : left)
            scene->Destroy(child);
}
// One decimal, and no negative times: 3.27 reads "3.3s", and a countdown that has run past its end
// stays at "0.0s".
std::string Seconds(double s) {
    return fmt::format("{:.1f}s", std::max(s, 0.0));
}

// The fire-mode buttons ask their tutorial state of the application controller.
class TutorialLink final : public IFireModeTutorial {
public:
    explicit TutorialLink(AppController* app) : app_(app) {}
    // Without a controller the tutorial counts as not seen.
    bool WasFireModeTutoSeen() const override {
        AppController* app = app_.Get();
        return app && app->WasFireModeTutoSeen();
    }
    void SetFireModeTutoSeen() override {
        if (AppController* app = app_.Get())
            app->SetFireModeTutoSeen();
    }

private:
    Ref<AppController> app_;
};

} // namespace

void UISectionSlot::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("image", image);
    r.Field("notDoneColor", notDoneColor);
    r.Field("doingColor", doingColor);
    r.Field("doneColor", doneColor);
}

void UISectionSlot::Refresh(std::int32_t thisIndex, std::int32_t currentSectionIdx) {
    // With section 1 current, slot 0 takes the done colour, slot 1 the doing colour and slot 2 the
    // not-done colour.
    if (Image* i = image.Get())
        i->SetColor(thisIndex == currentSectionIdx  ? doingColor
                    : thisIndex < currentSectionIdx ? doneColor
                                                    : notDoneColor);
}

void UICoreGame::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maxBallCount", maxBallCount);
    r.Field("ballCount", ballCount);
    r.Field("extraBallCount", extraBallCount);
    r.Field("unlimitedBalls", unlimitedBalls);
    r.Field("score", score);
    r.Field("ballCountAnimator", ballCountAnimator);
    r.Field("playerLevel", playerLevel);
    r.Field("playerLevelNext", playerLevelNext);
    r.Field("challengeTitle", challengeTitle);
    r.Field("challengeComplete", challengeComplete);
    r.Field("bossHP", bossHP);
    r.Field("spawnContainer", spawnContainer);
    r.Field("sectionCont", sectionCont);
    r.Field("sectionSlotPrefab", sectionSlotPrefab);
    r.Field("bossSectionSlotPrefab", bossSectionSlotPrefab);
    r.Field("bonusSectionSlotPrefab", bonusSectionSlotPrefab);
    r.Field("levelClearedPrefab", levelClearedPrefab);
    r.Field("levelClearedCurrencyPrefab", levelClearedCurrencyPrefab);
    r.Field("outOfBallsLbl", outOfBallsLbl);
    r.Field("bossPrefab", bossPrefab);
    r.Field("bonusStagePrefab", bonusStagePrefab);
    r.Field("niceMessages", niceMessages);
    r.Field("nicePrefab", nicePrefab);
    r.Field("levelStartPrefab", levelStartPrefab);
    r.Field("scorePrefab", scorePrefab);
    r.Field("poppingScoreDelta", poppingScoreDelta);
    r.Field("poppingScoreStep", poppingScoreStep);
    r.Field("poppingScoreWidth", poppingScoreWidth);
    r.Field("sectionTimer", sectionTimer);
    r.Field("levelTitle", levelTitle);
    r.Field("defaultLevelTitleLoc", defaultLevelTitleLoc);
    r.Field("backNotif", backNotif);
    r.Field("confirmBack", confirmBack);
    r.Field("shootTuto", shootTuto);
    r.Field("shootTutoReappearDelay", shootTutoReappearDelay);
    r.Field("machineGunTuto", machineGunTuto);
    r.Field("endGameTimer", endGameTimer);
    r.Field("endGameMask", endGameMask);
    r.Field("endGameMaskFullSize", endGameMaskFullSize);
    r.Field("maskImage", maskImage);
    r.Field("maskEndColor", maskEndColor);
    r.Field("maskStartColor", maskStartColor);
    r.Field("fireModeButtonA", fireModeButtonA);
    r.Field("fireModeButtonNoExtra", fireModeButtonNoExtra);
    r.Field("skipButton", skipButton);
    r.Field("bestScorePanel", bestScorePanel);
}

// Looked up at each call rather than stored, so callers follow the controller's current core and
// must handle null.
CoreController* UICoreGame::Core() const {
    return appController ? appController->coreGame.Get() : nullptr;
}

// The tutorials and fire-mode buttons start hidden. This runs at set-up, when the root controller is
// created, rather than in Awake: a menu hidden at creation wakes only when first shown, which is after
// the first section has already shown its tutorial.
void UICoreGame::OnSetup() {
    SetShown(shootTuto, false);
    SetShown(machineGunTuto, false);
    SetShown(fireModeButtonA, false);
    SetShown(fireModeButtonNoExtra, false);
    for (auto* c : {maxBallCount.Get(), ballCount.Get(), score.Get()})
        if (c)
            c->Init(0);
    // Set-up can be repeated: the old listeners go first, or each event would be handled twice.
    Unsubscribe();
    AppController* app = appController.Get();
    if (CoreController* core = Core()) {
        subscribedCore_ = Ref<CoreController>(core);
        // The number beside each handle says which event issued it. Unsubscribe switches on the
        // same numbers, so an event added here needs a case there as well.
        handles_.emplace_back(0, core->onGameStarted.AddListener([this] { OnGameStart(); }));
        handles_.emplace_back(1, core->onSectionEnded.AddListener([this] { OnSectionEnded(); }));
        handles_.emplace_back(2, core->onSectionStarted.AddListener([this] { OnSectionStarted(); }));
        handles_.emplace_back(3, core->onScore.AddListener([this](std::int32_t s, SceneObject* at,
                                                                  bool bonus) { OnScore(s, at, bonus); }));
        handles_.emplace_back(4, core->onThrowBall.AddListener([this] { OnThrowBall(); }));
    }
    if (app) {
        subscribedApp_ = appController;
        handles_.emplace_back(5, app->onLevelCleared.AddListener([this] { OnLevelCleared(); }));
        handles_.emplace_back(6, app->onNewSkinsListChanged.AddListener([this] { UpdateBackNotif(); }));
    }
    // The buttons are given a plain pointer to this link, so the screen owns it for as long as
    // they may use it. Each set-up replaces it and hands the new one to both buttons just below.
    tutorialLink_ = std::make_unique<TutorialLink>(app);
    for (const Ref<FireModeButton>& b : {fireModeButtonA, fireModeButtonNoExtra})
        if (FireModeButton* button = b.Get()) {
            // The screen's template cannot name the scene's core controller; the screen knows it.
            if (!button->core)
                button->core = Ref<CoreController>(Core());
            button->Setup(tutorialLink_.get());
        }
    SetShown(machineGunTuto, false);
}

// Works on the controllers remembered at subscription, not on the current ones, so each handle
// returns to the event that issued it. A controller that has gone is skipped, and its handles are
// simply forgotten.
void UICoreGame::Unsubscribe() {
    CoreController* core = subscribedCore_.Get();
    AppController* app = subscribedApp_.Get();
    for (const auto& [which, h] : handles_) {
        switch (which) {
        case 0:
            if (core)
                core->onGameStarted.RemoveListener(h);
            break;
        case 1:
            if (core)
                core->onSectionEnded.RemoveListener(h);
            break;
        case 2:
            if (core)
                core->onSectionStarted.RemoveListener(h);
            break;
        case 3:
            if (core)
                core->onScore.RemoveListener(h);
            break;
        case 4:
            if (core)
                core->onThrowBall.RemoveListener(h);
            break;
        case 5:
            if (app)
                app->onLevelCleared.RemoveListener(h);
            break;
        case 6:
            if (app)
                app->onNewSkinsListChanged.RemoveListener(h);
            break;
        default:
            break;
        }
    }
    handles_.clear();
}

void UICoreGame::OnDestroy() {
    Unsubscribe();
    // The buttons may outlive the screen: they must not keep its link.
    for (const Ref<FireModeButton>& b : {fireModeButtonA, fireModeButtonNoExtra})
        if (FireModeButton* button = b.Get())
            button->Setup(nullptr);
}

SceneObject* UICoreGame::Spawn(const AssetRef<SceneObject>& prefab, SceneObject* parent) {
    // A missing prefab or container yields null, which lets a screen leave out any of its optional
    // pieces; callers test the result.
    if (!prefab || !parent)
        return nullptr;
    SceneObject* o = Pooling::PoolsManager::InstantiatePrefab(prefab, parent);
    // Only the main container's pieces are remembered. The list covers a single frame: the first
    // spawn of a later frame empties it, so it does not grow over a run.
    if (o && parent == spawnContainer.Get()) {
        const std::int64_t frame = Time().FrameCount();
        if (frame != spawnFrame_) {
            spawnFrame_ = frame;
            spawnedThisFrame_.clear();
        }
        spawnedThisFrame_.emplace_back(o);
    }
    return o;
}

void UICoreGame::Show() {
    UIMenu::Show();
    // Both guards are lifted at each showing, since a skip or quit begun in an earlier run must
    // not block this one.
    skipping_ = false;
    quitting_ = false;
    // Shown again for a second chance or a new run: the run is live again.
    levelEnded_ = false;
    Clear();
    CreateSections();
    // Comes after CreateSections, because newly made slots have not yet been coloured for the
    // current section.
    RefreshSlots();
}

// A run raises its first section before it starts, so the level-start banner (and a boss or bonus
// banner of section 0) is spawned in the very frame the screen is shown: those stay, to be seen; what
// earlier runs left goes.
void UICoreGame::Clear() {
    SceneObject* container = spawnContainer.Get();
    if (!container)
        return;
    // The remembered spawns count only if they were made in this very frame; otherwise the list is
    // left over from an earlier one and everything in the container is released.
    const bool fresh = spawnFrame_ == Time().FrameCount();
    std::vector<SceneObject*> old;
    for (const auto& child : container->Children()) {
        if (!child)
            continue;
        const bool keep =
            fresh && std::any_of(spawnedThisFrame_.begin(), spawnedThisFrame_.end(),
                                 [&](const Ref<SceneObject>& s) { return s.Get() == child.get(); });
        if (!keep)
            old.push_back(child.get());
    }
    for (SceneObject* o : old)
        Pooling::PoolsManager::ReleaseObject(o);
}

void UICoreGame::CreateSections() {
    CoreController* core = Core();
    SceneObject* cont = sectionCont.Get();
    if (!core || !cont)
        return;
    // The pools take their own objects back first. DestroyChildren then removes what is left,
    // skipping pooled objects, which must be released and not destroyed.
    Pooling::PoolsManager::ReleaseAllPooledChildren(*cont);
    DestroyChildren(*cont);
    sectionSlots.clear();
    // Lets RefreshSlots know that the row has been built at least once; before that it does
    // nothing.
    slotsMade_ = true;
    const std::int32_t count = core->GetLevelSectionCount();
    for (std::int32_t i = 0; i < count; ++i) {
        // The bonus test comes first, so a section that is both bonus and boss gets the bonus
        // slot.
        const AssetRef<SceneObject>& prefab = i == core->BonusSectionIdx()  ? bonusSectionSlotPrefab
                                              : i == core->BossSectionIdx() ? bossSectionSlotPrefab
                                                                            : sectionSlotPrefab;
        SceneObject* slot = Spawn(prefab, cont);
        if (!slot)
            continue;
        slot->SetActive(true);
        // Added even when the prefab carries no UISectionSlot: the empty entry keeps later slots
        // at the index of their section, and RefreshSlots steps over it.
        sectionSlots.emplace_back(slot->GetComponent<UISectionSlot>());
    }
}

void UICoreGame::RefreshSlots() {
    CoreController* core = Core();
    if (!slotsMade_ || !core)
        return;
    for (std::size_t i = 0; i < sectionSlots.size(); ++i)
        if (UISectionSlot* slot = sectionSlots[i].Get())
            slot->Refresh(static_cast<std::int32_t>(i), core->CurrentSectionIdx());
}

void UICoreGame::OnGameStart() {
    levelEnded_ = false;
    CreateSections();
    RefreshSlots();
    UpdateBackNotif();
    // A new run reads 0 at once rather than counting down from the last run's score.
    if (UI::UIIncrementableCounter* c = score.Get())
        if (CoreController* core = Core())
            c->Init(core->Score());
    if (UIBestScorePanel* best = bestScorePanel.Get()) {
        CoreController* core = Core();
        const std::int32_t record = appController ? appController->GetBestScore() : 0;
        const SceneObject* origin = core ? core->GetThrowOrigin() : nullptr;
        // The best-score mark needs a record above 0 and a throw origin to measure from, and it is
        // left out of challenges.
        const bool shown = record > 0 && origin && core && !core->CurrentChallenge();
        best->Owner().SetActive(shown);
        if (shown)
            best->Setup(origin->Position(), record);
    }
    UI::TextWrapper* title = levelTitle.Get();
    if (!title)
        return;
    CoreController* core = Core();
    // Stays null outside a challenge or when the type is unknown, and the title then falls back to
    // the default text.
    const ChallengeTypeDef* type = nullptr;
    if (core && core->CurrentChallenge() && appController && appController->metaDef)
        type = appController->metaDef->GetChallengeTypeDef(core->CurrentChallenge()->type);
    title->SetText(Localized(type ? type->titleLocKey : defaultLevelTitleLoc));
}

void UICoreGame::OnSectionStarted() {
    CoreController* core = Core();
    if (!core)
        return;
    if (Animator* a = ballCountAnimator.Get())
        a->SetTrigger("StartSession");
    if (core->IsBossSection()) {
        if (SceneObject* o = Spawn(bossPrefab, spawnContainer.Get()))
            o->SetActive(true);
    } else {
        // Puts away a bar left from an earlier boss. In a boss section Update shows it once the
        // section has a boss to report.
        SetShown(bossHP, false);
    }
    if (core->IsBonusSection())
        if (SceneObject* o = Spawn(bonusStagePrefab, spawnContainer.Get()))
            o->SetActive(true);
    const std::int32_t level = appController ? appController->GetPlayerLevel() : 0;
    // Later sections only recolour the existing row. Section 0 announces the level and builds the
    // row anew.
    if (core->CurrentSectionIdx() != 0) {
        RefreshSlots();
    } else {
        if (SceneObject* o = Spawn(levelStartPrefab, spawnContainer.Get())) {
            // A challenge is announced by its name: the player's level is not what is played.
            const std::shared_ptr<ChallengeDef>& challenge = core->CurrentChallenge();
            auto* counter = o->GetComponentInChildren<UI::UIIncrementableCounter>(true);
            UI::TextWrapper* name = nullptr;
            // The name label is told from the counter's own text by having no counter on the same
            // object. If several labels qualify, the last one found is used.
            for (UI::TextWrapper* t : o->GetComponentsInChildren<UI::TextWrapper>(true))
                if (!t->Owner().GetComponent<UI::UIIncrementableCounter>())
                    name = t;
            if (challenge && name) {
                if (counter)
                    counter->Owner().SetActive(false);
                name->Owner().SetActive(true);
                name->SetText(challenge->displayName);
            } else {
                if (name)
                    name->Owner().SetActive(false);
                if (counter) {
                    counter->Owner().SetActive(true);
                    // Levels are stored from 0 and shown from 1, so a stored level of 0 is
                    // announced as 1.
                    counter->SetTargetValue(level + 1);
                }
            }
            o->SetActive(true);
        }
        // CreateSections empties the row before filling it, so building it here as well as in Show
        // and OnGameStart still leaves a single set of slots.
        CreateSections();
    }
    // Shown only under the onboarding feature, in the first section of a player at level 0; any
    // other section start hides it.
    SetShown(shootTuto, FlagOn(ABFeatures::FEAT_ONBOARDING) && level == 0 && core->CurrentSectionIdx() == 0);
}

void UICoreGame::OnSectionEnded() {
    RefreshSlots();
    CoreController* core = Core();
    // Congratulations are for balls left over: none remaining, or an unlimited supply counted
    // below zero, gives no message.
    if (!core || core->RemainingBallCount() <= 0 || niceMessages.empty())
        return;
    SceneObject* o = Spawn(nicePrefab, spawnContainer.Get());
    if (!o)
        return;
    // The number of balls left picks the message, capped at the last one. With three messages, 1
    // ball gives index 1, and 2 or 5 balls both give index 2.
    const std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(core->RemainingBallCount()), niceMessages.size() - 1);
    if (auto* text = o->GetComponentInChildren<UI::TextWrapper>(true))
        text->SetText(Localized(niceMessages[index]));
    if (auto* counter = o->GetComponentInChildren<UI::UIIncrementableCounter>(true)) {
        // Set both ways, because a pooled object can come back with the counter as its last use
        // left it.
        counter->Owner().SetActive(core->LastBonusScore() > 0);
        if (core->LastBonusScore() > 0)
            counter->Init(core->LastBonusScore());
    }
    o->SetActive(true);
    // The last section's congratulation comes after the level-cleared panel: it goes beneath it.
    SceneObject* panel = nullptr;
    if (SceneObject* container = spawnContainer.Get())
        for (const auto& child : container->Children())
            if (child && child.get() != o && child->ActiveSelf() && child->GetComponent<UILevelCleared>())
                panel = child.get();
    if (panel)
        o->SetSiblingIndex(panel->SiblingIndex());
}

void UICoreGame::OnThrowBall() {
    SceneObject* tuto = shootTuto.Get();
    // A throw matters here only while the hint is up. Later throws return at once, so they do not
    // push back a reappearance already scheduled.
    if (!tuto || !tuto->ActiveSelf())
        return;
    tuto->SetActive(false);
    // At most one delayed reappearance may be pending, or the hint could come back earlier than
    // its delay.
    if (reactivateTutoRoutine)
        StopRoutine(reactivateTutoRoutine);
    reactivateTutoRoutine = StartRoutine(ReactivateTuto());
}

Routine UICoreGame::ReactivateTuto() {
    co_await WaitForSeconds{shootTutoReappearDelay};
    // Cleared on waking, since the routine is about to finish: a handle other than 0 means that
    // one is still waiting and may be stopped.
    reactivateTutoRoutine = 0;
    SetShown(shootTuto, true);
}

void UICoreGame::OnScore(std::int32_t points, SceneObject* at, bool bonus) {
    // A hit shows that the player has understood, so the pending hint is cancelled too. This part
    // and the hiding of the tutorials come before the levelEnded_ test, so they also happen for
    // hits after the level is cleared.
    if (reactivateTutoRoutine) {
        StopRoutine(reactivateTutoRoutine);
        reactivateTutoRoutine = 0;
    }
    if (SceneObject* tuto = machineGunTuto.Get(); tuto && tuto->ActiveSelf()) {
        if (appController)
            appController->SetMachineGunTutoSeen();
        tuto->SetActive(false);
    }
    SetShown(shootTuto, false);
    // What still falls after the level is cleared scores nothing the player is shown: the panel
    // holds the score that was saved.
    if (levelEnded_)
        return;
    SceneObject* o = Spawn(scorePrefab, spawnContainer.Get());
    if (!o)
        return;
    if (auto* counter = o->GetComponentInChildren<UI::UIIncrementableCounter>(true))
        counter->Init(points);
    if (at)
        UIUtils::AlignToWorldObject(*at, *o);
    const Vec3 p = o->LocalPosition();
    // Only the horizontal place of the hit is kept, scaled by poppingScoreDelta; the height comes
    // from the stacking and the depth is 0.
    const float x = p.x * poppingScoreDelta;
    o->SetLocalPosition(Vec3(x, StackedPopY(x), 0));
    // Joins the list after its height is found, so that it is not stacked above itself.
    pops_.emplace_back(o);
    o->SetActive(true);
    if (Animator* a = o->GetComponentInChildren<Animator>(true))
        a->SetBool("Bonus", bonus);
}

// Hits in one place (a pile of glass, a burst of the machine gun, no place at all) would pop on one
// spot: each new score goes one step above the live ones it would cover.
float UICoreGame::StackedPopY(float x) {
    // Scores that have been destroyed, or hidden on their way back to the pool, no longer take up
    // room.
    std::erase_if(pops_, [](const Ref<SceneObject>& o) { return !o || !o->ActiveInHierarchy(); });
    float y = 0;
    // The list is not sorted by height, so the search repeats until a whole pass moves nothing.
    // With a step of 40 and live scores at 0 and 40 in the same column, a new one climbs from 0 to
    // 40 and then to 80.
    for (bool moved = true; moved;) {
        moved = false;
        for (const Ref<SceneObject>& o : pops_) {
            const Vec3 q = o->LocalPosition();
            // The factor 0.9 keeps neighbours exactly one step apart from counting as overlapping
            // through rounding. A step of 0 or less matches nothing, so the loop still ends.
            if (std::abs(q.x - x) < poppingScoreWidth && std::abs(q.y - y) < poppingScoreStep * 0.9f) {
                y += poppingScoreStep;
                moved = true;
            }
        }
    }
    return y;
}

void UICoreGame::OnLevelCleared() {
    // From here on the screen under the panel holds what it shows: the level that was played (the
    // career goes up right after this event), the score that is saved, and the last section's balls.
    levelEnded_ = true;
    // Update stops feeding the counters once levelEnded_ is set, so the final score has to be
    // handed over here.
    if (auto* c = score.Get())
        if (CoreController* core = Core())
            c->SetTargetValue(core->Score());
    const AssetRef<SceneObject>& prefab =
        FlagOn(ABFeatures::FEAT_CURRENCIES) ? levelClearedCurrencyPrefab : levelClearedPrefab;
    SceneObject* o = Spawn(prefab, spawnContainer.Get());
    if (!o)
        return;
    o->SetActive(true);
    if (auto* panel = o->GetComponent<UILevelCleared>()) {
        // A controller already set on the panel is kept. The link must be in place before Setup
        // runs.
        if (!panel->appController)
            panel->appController = appController;
        panel->Setup();
    }
}

void UICoreGame::UpdateBackNotif() {
    SetShown(backNotif, appController && appController->HasAnythingNew());
}

void UICoreGame::SetMask(float ratio) {
    // The ratio scales both sides of a square: with a full size of 2000, a ratio of 0.25 gives 500
    // by 500.
    if (SceneObject* mask = endGameMask.Get())
        if (auto* rect = mask->GetComponent<RectTransform>())
            rect->SetSizeDelta(Vec2(endGameMaskFullSize * ratio, endGameMaskFullSize * ratio));
    if (Image* image = maskImage.Get()) {
        // Only the colour uses the bounded ratio: 1 gives the end colour, 0 the start colour and
        // 0.25 a quarter of the way from start to end, alpha included.
        const float t = std::clamp(ratio, 0.0f, 1.0f);
        image->SetColor(Color{maskStartColor.r + (maskEndColor.r - maskStartColor.r) * t,
                              maskStartColor.g + (maskEndColor.g - maskStartColor.g) * t,
                              maskStartColor.b + (maskEndColor.b - maskStartColor.b) * t,
                              maskStartColor.a + (maskEndColor.a - maskStartColor.a) * t});
    }
}

// The sign of secBalls carries the meaning: above 0 it is a limited supply, below 0 an unlimited
// one, and 0 means no supply or no section, in which case neither the counts nor the unlimited
// sign is shown.
void UICoreGame::UpdateCounters(CoreController& core, AppController& app, std::int32_t secBalls,
                                bool outOfBalls) {
    SetShown(extraBallCount, core.ExtraBallCount() > 0);
    if (auto* c = extraBallCount.Get())
        c->SetTargetValue(core.ExtraBallCount());
    // The section's supply reads only where there is one: not "/0", nor "/-1" for unlimited balls.
    SetShown(maxBallCount, secBalls > 0);
    if (auto* c = maxBallCount.Get())
        c->SetTargetValue(core.MaxBallCount());
    if (auto* c = ballCount.Get())
        c->SetTargetValue(std::max(core.RemainingBallCount(), 0));

    const bool challenge = static_cast<bool>(core.CurrentChallenge());
    SetShown(playerLevel, !challenge);
    SetShown(playerLevelNext, !challenge);
    SetShown(challengeTitle, challenge);
    SetShown(challengeComplete, challenge);
    if (challenge) {
        // Compared first so that the label is not set again every frame.
        if (auto* t = challengeTitle.Get())
            if (t->Text() != core.CurrentChallenge()->displayName)
                t->SetText(core.CurrentChallenge()->displayName);
    } else {
        // A stored level of 4 reads as 5, with 6 as the next one.
        const std::int32_t level = app.GetPlayerLevel();
        if (auto* c = playerLevel.Get())
            c->SetTargetValue(level + 1);
        if (auto* c = playerLevelNext.Get())
            c->SetTargetValue(level + 2);
    }
    if (auto* c = score.Get())
        c->SetTargetValue(core.Score());

    // Out of balls the count stays and reads 0 beside the supply ("0/10", not "/10") while the
    // out-of-balls label says why.
    SetShown(ballCount, secBalls > 0);
    SetShown(outOfBallsLbl, outOfBalls);
    SetShown(unlimitedBalls, secBalls < 0);
}

void UICoreGame::Update() {
    CoreController* core = Core();
    AppController* app = appController.Get();
    if (!core || !app)
        return;
    Section* sec = core->CurrentSection();
    const double now = Time().Time();

    const std::int32_t secBalls = sec ? sec->ballCount : 0;
    // Needs a limited supply, so a section with unlimited balls is not taken for an empty one.
    const bool outOfBalls = core->RemainingBallCount() <= 0 && secBalls > 0;
    const bool started = core->CurrentState() == GameState::STARTED;
    const bool timed = sec && sec->durationMax > 0;
    if (!levelEnded_)
        UpdateCounters(*core, *app, secBalls, outOfBalls);
    SetShown(endGameTimer, started && outOfBalls);
    // The mask closes in while the last balls are awaited, or while a time limit runs whose end is
    // not a win.
    SetShown(endGameMask, started && (outOfBalls || (timed && !sec->winOnTimeout)));
    if (started && outOfBalls && core->coreDef) {
        const double delay = core->coreDef->lastBallDelay;
        // Time left since the last throw: with a delay of 5 seconds and a ball thrown 2 seconds
        // ago, 3 remain and the mask stands at 0.6.
        const double left = delay - (now - core->LastBallThrowTime());
        if (auto* t = endGameTimer.Get())
            t->SetText(Seconds(left));
        // A delay of 0 has no ratio to compute, so the mask is closed without dividing.
        SetMask(delay > 0 ? static_cast<float>(std::clamp(left / delay, 0.0, 1.0)) : 0.0f);
    }
    if (Animator* a = ballCountAnimator.Get()) {
        a->SetInteger("count", std::max(core->RemainingBallCount(), 0));
        a->SetBool("right", core->IsRightCannon());
    }
    SetShown(sectionTimer, timed && started);
    if (timed) {
        // The section's clock starts with its first ball. Until then the full duration is shown; a
        // duration of 30 with the first ball 12 seconds ago shows 18.
        double c = sec->durationMax;
        if (core->FirstBallTime() > 0)
            c = std::clamp(sec->durationMax - (now - core->FirstBallTime()), 0.0,
                           static_cast<double>(sec->durationMax));
        if (auto* t = sectionTimer.Get())
            t->SetText(Seconds(c));
        // Runs after the last-ball mask above, so in a timed section the section's own clock
        // decides the size. The division is sound because timed requires a duration above 0.
        SetMask(static_cast<float>(c / sec->durationMax));
    }
    Boss* boss = sec ? sec->GetBoss() : nullptr;
    SetShown(bossHP, boss != nullptr);
    if (boss && bossHP)
        bossHP->SetHp(boss->CurrentLife(), boss->MaxLife());

    const bool fireModeOn = FlagOn(ABFeatures::FEAT_FIRE_MODE_BUTTON);
    const bool onboardingHides = FlagOn(ABFeatures::FEAT_ONBOARDING) && core->CurrentLevelIdx() == 0;
    const bool extra = FlagOn(ABFeatures::FEAT_EXTRA_BALLS);
    // The extra-balls feature chooses between two versions of the button, so at most one is
    // visible. Onboarding hides both on level index 0.
    const bool showA = fireModeOn && !onboardingHides && extra;
    const bool showNoExtra = fireModeOn && !onboardingHides && !extra;
    SetShown(fireModeButtonA, showA);
    SetShown(fireModeButtonNoExtra, showNoExtra);
    TutorialLink link(app);
    if (showA && fireModeButtonA)
        fireModeButtonA->Refresh(&link);
    if (showNoExtra && fireModeButtonNoExtra)
        fireModeButtonNoExtra->Refresh(&link);
    // Appears once enough machine-gun balls are held, and stays up until a score is made: OnScore
    // then records the tutorial as seen and hides it.
    if (fireModeOn && !app->WasMachineGunTutoSeen() && core->coreDef &&
        core->MachineGunBallCount() >= core->coreDef->machineGunBallCount)
        SetShown(machineGunTuto, true);

    SetShown(skipButton, CanSkip());
    // Beating the record takes the mark away. Nothing here brings it back; the next OnGameStart
    // decides again.
    if (UIBestScorePanel* best = bestScorePanel.Get();
        best && best->Owner().ActiveSelf() && core->Score() > app->GetBestScore())
        best->Owner().SetActive(false);
}

// Skipping needs a started run, at least one of the two skip features, and a rewarded video ready
// to show. Update uses the answer for the button and Skip asks again, since it may have changed by
// the time of the tap.
bool UICoreGame::CanSkip() const {
    CoreController* core = Core();
    if (!core || core->CurrentState() != GameState::STARTED)
        return false;
    if (!FlagOn(ABFeatures::FEAT_SKIP_SECTION) && !FlagOn(ABFeatures::FEAT_SKIP_LEVEL))
        return false;
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    return sdk && sdk->IsRewardedVideoAvailable(false);
}

void UICoreGame::Skip() {
    // One skip per tap: a second tap while the video plays would end two sections.
    if (skipping_ || !CanSkip())
        return;
    skipping_ = true;
    // The video may outlast the screen, so the callback holds a reference it can test instead of
    // this.
    Ref<UICoreGame> self(this);
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()); // CanSkip saw it
    sdk->ShowRewardedVideo(
        [self](bool) {
            if (!self)
                return;
            // Lifted before the tests below, so the button works again even when this skip ends up
            // doing nothing. The run's state is read anew because it may have changed during the
            // video.
            self->skipping_ = false;
            CoreController* core = self->Core();
            if (!core || core->CurrentState() != GameState::STARTED)
                return;
            // Set before SectionEnded, which is the call that has to find it: under the level
            // feature the end of this section wins the whole level.
            if (FlagOn(ABFeatures::FEAT_SKIP_LEVEL))
                core->ForceLevelWinOnSectionEnd = true;
            core->SectionEnded();
        },
        std::nullopt);
}

void UICoreGame::QuitGame() {
    UIConfirmPopup* popup = confirmBack.Get();
    if (!popup)
        return;
    Ref<UICoreGame> self(this);
    popup->Show(
        [self] {
            // Confirming twice must not start two interstitials or quit twice; the flag holds
            // until the screen is shown again.
            if (!self || self->quitting_)
                return;
            self->quitting_ = true;
            auto quit = [self] {
                // Tested again because the interstitial can run between the confirmation and this
                // call, and the screen or its controller may be gone by then.
                if (self && self->appController)
                    self->appController->Quit();
            };
            // Without the SDK there is nothing to wait for, so the run is left at once.
            if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(self->GetScene()))
                sdk->ShowInterstitial(quit, false, std::nullopt);
            else
                quit();
        },
        {});
}

bool UICoreGame::OnBack() {
    CoreController* core = Core();
    // A missing core counts as warm-up, which leaves the back button to the base menu.
    const GameState state = core ? core->CurrentState() : GameState::WARMUP;
    // Only while a run is played: at its end the level-cleared panel or the game-over screen leads on.
    if (state != GameState::STARTED && state != GameState::SECTION_TRANSITION_IN &&
        state != GameState::SECTION_TRANSITION_OUT)
        return UIMenu::OnBack();
    QuitGame();
    return true;
}

void UICoreGame::OnEnd() {
    Hide();
}

} // namespace sb
