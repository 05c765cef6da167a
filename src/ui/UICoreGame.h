#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "src/core/FireModeButton.h"
#include "src/core/UIBossHp.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/ui/UIConfirmPopup.h"
#include "src/ui/UIHud.h"
#include "src/ui/UIIncrementableCounter.h"
#include "src/ui/UIMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace sb {

class CoreController;

// One slot of the section progress row: its colour says done, being played or to come.
class UISectionSlot : public Component {
    SB_OBJECT(UISectionSlot, Component)
public:
    Ref<Image> image;
    Color notDoneColor{0.25f, 0.28f, 0.4f, 1};
    Color doingColor{1, 0.84f, 0.29f, 1};
    Color doneColor{0.36f, 0.85f, 0.55f, 1};

    void Reflect(Reflector& r) override;
    void Refresh(std::int32_t thisIndex, std::int32_t currentSectionIdx);
};

// The screen over a run: the sections' progress, the balls left, the score with its popping hits, the
// level or the challenge, the boss's health, the countdowns, the fire-mode buttons, the paid skip and
// a back button that asks first. It reads the controllers every frame and spawns the run's overlays.
class UICoreGame : public UIMenu {
    SB_OBJECT(UICoreGame, UIMenu)
public:
    Ref<UI::UIIncrementableCounter> maxBallCount, ballCount, extraBallCount;
    Ref<SceneObject> unlimitedBalls;
    Ref<UI::UIIncrementableCounter> score;
    Ref<Animator> ballCountAnimator;
    Ref<UI::UIIncrementableCounter> playerLevel, playerLevelNext;
    Ref<UI::TextWrapper> challengeTitle;
    Ref<SceneObject> challengeComplete;
    Ref<UIBossHp> bossHP;
    Ref<SceneObject> spawnContainer;
    Ref<SceneObject> sectionCont;
    AssetRef<SceneObject> sectionSlotPrefab, bossSectionSlotPrefab, bonusSectionSlotPrefab;
    AssetRef<SceneObject> levelClearedPrefab, levelClearedCurrencyPrefab;
    Ref<SceneObject> outOfBallsLbl;
    AssetRef<SceneObject> bossPrefab, bonusStagePrefab;
    std::vector<std::string> niceMessages;
    AssetRef<SceneObject> nicePrefab, levelStartPrefab, scorePrefab;
    float poppingScoreDelta = 1;
    // Vertical step between popping scores that would land on one another, and how wide one is.
    float poppingScoreStep = 56;
    float poppingScoreWidth = 160;
    Ref<UI::TextWrapper> sectionTimer;
    Ref<UI::TextWrapper> levelTitle;
    std::string defaultLevelTitleLoc;
    Ref<SceneObject> backNotif;
    Ref<UIConfirmPopup> confirmBack;
    Ref<SceneObject> shootTuto;
    float shootTutoReappearDelay = 2;
    Ref<SceneObject> machineGunTuto;
    Ref<UI::TextWrapper> endGameTimer;
    Ref<SceneObject> endGameMask;
    float endGameMaskFullSize = 0;
    Ref<Image> maskImage;
    Color maskEndColor{0, 0, 0, 0};
    Color maskStartColor{0, 0, 0, 0.6f};
    Ref<FireModeButton> fireModeButtonA, fireModeButtonNoExtra;
    Ref<SceneObject> skipButton;
    // Optional: the best score shown over the cannon during a run, until the run beats it.
    Ref<UIBestScorePanel> bestScorePanel;

    void Reflect(Reflector& r) override;

    using UIMenu::Show;
    void Show() override;
    void OnSetup() override;
    // The back button during a run asks whether to leave it, as the screen's own back button does.
    bool OnBack() override;

    void QuitGame();
    void Skip();
    void OnEnd();
    bool CanSkip() const;

    const std::vector<Ref<UISectionSlot>>& SectionSlots() const { return sectionSlots; }
    // Once the level is cleared the screen holds the level, score and balls it showed, under the panel.
    bool LevelEnded() const { return levelEnded_; }

    // Handlers of the run's events, public so the debug panel and tests can replay them.
    void OnGameStart();
    void OnSectionStarted();
    void OnSectionEnded();
    void OnThrowBall();
    void OnScore(std::int32_t points, SceneObject* at, bool bonus);
    void OnLevelCleared();
    void UpdateBackNotif();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    CoreController* Core() const;
    SceneObject* Spawn(const AssetRef<SceneObject>& prefab, SceneObject* parent);
    void Clear();
    void CreateSections();
    void RefreshSlots();
    void SetMask(float ratio);
    void UpdateCounters(CoreController& core, AppController& app, std::int32_t secBalls, bool outOfBalls);
    float StackedPopY(float x);
    Routine ReactivateTuto();
    void Unsubscribe();

    std::vector<Ref<UISectionSlot>> sectionSlots;
    // Popping scores still on screen, so a new one beside them goes above rather than on top.
    std::vector<Ref<SceneObject>> pops_;
    bool levelEnded_ = false;
    // Overlays spawned in the frame a run starts belong to that run: Show keeps them.
    std::vector<Ref<SceneObject>> spawnedThisFrame_;
    std::int64_t spawnFrame_ = -1;
    bool slotsMade_ = false;
    RoutineId reactivateTutoRoutine = 0;
    bool skipping_ = false;
    bool quitting_ = false;
    Ref<CoreController> subscribedCore_;
    Ref<AppController> subscribedApp_;
    std::vector<std::pair<int, std::uint64_t>> handles_;
    // What the fire-mode buttons tell when pressed: kept here, as the buttons hold on to it.
    std::unique_ptr<IFireModeTutorial> tutorialLink_;
};

} // namespace sb
