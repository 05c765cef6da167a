/*
 * Switches screens in answer to events of the application and the core game. Awake hands the menus
 * their application controller and subscribes, Start shows the main menu, and from then on the
 * listeners choose the screen. Starting or leaving a run shows the wanted menu first and then
 * hides the others through the menus controller.
 */
#include "src/ui/UIRootController.h"

#include "engine/scene/SceneObject.h"
#include "src/core/CoreController.h"
#include "src/meta/AppController.h"
#include "src/ui/UIMenusController.h"

namespace sb {

void UIRootController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("appController", appController);
    r.Field("mainMenu", mainMenu);
    r.Field("coreGame", coreGame);
    r.Field("gameOver", gameOver);
    r.Field("sagaMap", sagaMap);
    r.State("currentMainMenu", currentMainMenu);
}

void UIRootController::Awake() {
    AppController* app = appController.Get();
    for (UIMenu* menu : Owner().GetComponentsInChildren<UIMenu>(true))
        menu->Setup(app);
    if (app) {
        // Kept apart from the appController field, so OnDestroy takes the listeners off the object
        // that got them even if the field has changed since.
        subscribedApp_ = appController;
        cohortHandle_ = app->onCohortChanged.AddListener([this] { InitMainMenu(); });
        exitedHandle_ = app->onGameExited.AddListener([this] { OnGameExited(); });
    }
    if (CoreController* core = Core()) {
        subscribedCore_ = Ref<CoreController>(core);
        startedHandle_ = core->onGameStarted.AddListener([this] { OnCoreGameStarted(); });
        // A continued run takes the same path as a new one, which also hides a game-over screen
        // that is among the controller's menus.
        continuedHandle_ = core->onGameContinued.AddListener([this] { OnCoreGameStarted(); });
        gameOverHandle_ = core->onGameOver.AddListener([this] { OnGameOver(); });
    }
}

void UIRootController::Start() {
    currentMainMenu = mainMenu;
    if (UIMenu* menu = currentMainMenu.Get())
        menu->Show();
}

void UIRootController::OnDestroy() {
    if (AppController* app = subscribedApp_.Get()) {
        app->onCohortChanged.RemoveListener(cohortHandle_);
        app->onGameExited.RemoveListener(exitedHandle_);
    }
    if (CoreController* core = subscribedCore_.Get()) {
        core->onGameStarted.RemoveListener(startedHandle_);
        core->onGameContinued.RemoveListener(continuedHandle_);
        core->onGameOver.RemoveListener(gameOverHandle_);
    }
}

CoreController* UIRootController::Core() const {
    AppController* app = appController.Get();
    return app ? app->coreGame.Get() : nullptr;
}

UI::UIMenusController* UIRootController::Menus() const {
    return Owner().GetComponent<UI::UIMenusController>();
}

void UIRootController::InitMainMenu() {
    currentMainMenu = mainMenu;
}

void UIRootController::OnGameExited() {
    UIMenu* menu = currentMainMenu.Get();
    if (menu)
        menu->Show();
    // This has to come before the saga map is shown, or the map would be hidden along with the
    // other menus.
    if (UI::UIMenusController* menus = Menus())
        menus->HideAllExcept(menu);
    // Quit raises this before it clears the challenge just played, so a finished challenge still shows.
    CoreController* core = Core();
    const bool challengePlayed = core && core->CurrentChallenge();
    const bool mapDue = appController && appController->ShouldShowMap();
    if ((challengePlayed || mapDue) && sagaMap)
        sagaMap->Show();
}

void UIRootController::OnCoreGameStarted() {
    UIMenu* menu = coreGame.Get();
    if (menu)
        menu->Show();
    if (UI::UIMenusController* menus = Menus())
        menus->HideAllExcept(menu);
}

void UIRootController::OnGameOver() {
    // Hides nothing, so the in-game screen stays up beneath this one.
    if (UIMenu* menu = gameOver.Get())
        menu->Show();
}

} // namespace sb
