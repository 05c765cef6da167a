#pragma once

#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "src/persistence/VersionData.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/ui/UIIncrementableCounter.h"
#include "src/ui/UIMenu.h"
#include "src/ui/UISagaMap.h"
#include "src/ui/UISkinsSelection.h"

namespace sb {

// The title screen over the warmed-up level: a tap on its play area starts the run. It shows the
// version, the best score and the level, opens the skins, the saga map, the leaderboard and the
// achievements, and
// folds out the sound and haptics settings.
class UIMainMenu : public UIMenu {
    SB_OBJECT(UIMainMenu, UIMenu)
public:
    bool showCrossPromo = false;
    Ref<UI::TextWrapper> version;
    AssetRef<VersionData> versionData;
    Ref<UI::UIIncrementableCounter> level;
    Ref<UI::UIIncrementableCounter> bestScore;
    Ref<Toggle> vibrationToggle;
    Ref<Toggle> soundsToggle;
    Ref<SceneObject> gdprButton;
    Ref<Animator> settingsMenuAnim;
    Ref<SceneObject> leaderboardButton;
    Ref<SceneObject> achievementsButton; // shown while a social service can open its achievements
    Ref<UISkinsSelection> skinsSelection;
    Ref<Image> skinButtonGauge;
    Ref<SceneObject> skinButtonNotif;
    Ref<UISagaMap> sagaMapSelf; // a map drawn on the title itself, when the layout has one
    Ref<UIMenu> sagaMapMenu;
    Ref<SceneObject> sagaMapBtn;
    Ref<SceneObject> sagaMapNotif;
    bool settingsMenuOn = false;

    void Reflect(Reflector& r) override;

    using UIMenu::Show;
    void Show() override;
    void Hide() override;
    void OnSetup() override;

    void StartGame();
    void OpenSkins();
    void OpenSagaMenu();
    void ShowLeaderboard();
    void ShowAchievements();
    void ToggleMenu();
    void ToggleMenu(bool on);
    void ToggleVibrate(bool on);
    void ToggleAudio(bool on);
    void ShowGdpr();
    void HideLogo();
    void UpdateSkinsButton();
    void UpdateSagaMapButton();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine TellInteractable();
    void RequestPrivacy();
    Ref<AppController> subscribedApp_;
    GameEvent<>::Handle skinsHandle_ = 0, eventChangedHandle_ = 0, eventSeenHandle_ = 0;
};

} // namespace sb
