#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "src/ambiance/AmbianceDef.h"
#include "src/capture/CreativeAppController.h"
#include "src/toolkit/effects/FX.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/ui/UIDebugToggle.h"
#include "src/ui/UIMenuBase.h"

#include <functional>
#include <string>
#include <vector>

namespace sb {

class AppController;
class ChallengeEventsController;
class CoreController;

// The testers' panel behind the debug toggle: the build and cohort line, switches for parts of the
// interface and the scene, cheats, forced looks and cohorts, the background colour, and a search that
// plays any section by name. Its toggles and buttons are wired to these operations in content.
class UIDebug : public Component {
    SB_OBJECT(UIDebug, Component)
public:
    // The camera's layer for scenery that is only background.
    static constexpr const char* BackgroundLayer = "BG";

    Ref<AppController> app;
    Ref<SceneObject> cannon;
    std::vector<Ref<SceneObject>> chests;
    Ref<SceneObject> uiObject;
    Ref<SceneObject> uiProgressionBar;
    Ref<SceneObject> uiPopping;
    Ref<SceneObject> uiBallCount;
    Ref<SceneObject> fingerTrackingObject;
    Ref<UI::UIDebugToggle> debugToggle;
    Ref<Camera> cam;
    Ref<CreativeAppController> creativeApp;
    Ref<InputField> sectionInput;
    Ref<InputField> bgHex;
    Ref<Image> bgColorImg;
    Ref<UI::TextWrapper> infos;
    AssetRef<AmbiancesDef> allAmbiances;
    Ref<SceneObject> creativeAppOn;
    Ref<SceneObject> creativeAppOff;
    Ref<SceneObject> searchResultList;
    Ref<UI::UIMenuBase> searchResultMenu;
    AssetRef<SceneObject> searchResultButtonPrefab;
    // The seconds typed for NextEventIn.
    Ref<InputField> nextEventSeconds;

    void Reflect(Reflector& r) override;

    // --- switches
    void ToggleUi(bool on);
    void ToggleUiProgression(bool on);
    void ToggleuiPopping(bool on);
    void ToggleuiBallCount(bool on);
    void ToggleCannon(bool on);
    void ToggleChest(bool on);
    void ToggleFingerTracking(bool on);
    void ToggleToggleVisible(bool on);
    void ToggleForceFireMode(bool on);
    void ToggleCheatInfinite(bool on);
    void ToggleCannonCharge(bool on);
    void ToggleHideBg(bool on);

    // --- actions
    void OpenMenu(SceneObject* menu);
    void SearchSection();
    void OpenAbCohorts();
    void OpenAmbiances();
    void OpenCABalls();
    void OpenCABallsPrefabs();
    void OpenCATargetTextures();
    void OpenSfxOverride(FX* fx);
    void onEditBgColor(const std::string& text);
    void UpdateInfo();

    // --- the app's and the challenge events' test operations, for the panel's buttons
    void ResetData();
    void Rich();
    void Poor();
    void DebugNextLevel();
    void TestRewarded();
    void UnlockAllAchievements();
    void SetCurrentEventUndone();
    void ResetCurrentEventTimer();
    // Ends the current event the typed number of seconds from now: a whole number from 0 to the
    // event's length. Any other text changes nothing.
    void NextEventIn();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    CoreController* Core() const;
    ChallengeEventsController* Events() const;
    bool CaptureAvailable() const;
    void ClearResults();
    // Clears the list and shows the result menu: every list starts this way.
    void BeginResults();
    void AddResult(const std::string& label, std::function<void(UIDebug&)> action);

    GameEvent<std::string>::Handle bgHexHandle_ = 0;
    GameEvent<std::string>::Handle sectionHandle_ = 0;
    GameEvent<>::Handle cohortHandle_ = 0;
    Ref<InputField> subscribedBgHex_;
    Ref<InputField> subscribedSection_;
    Ref<AppController> subscribedApp_;
};

} // namespace sb
