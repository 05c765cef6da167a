#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "src/ui/UIMenu.h"

namespace sb {

class AppController;
class CoreController;
namespace UI {
class UIMenusController;
}

// Decides which screen a run's state brings up: the main menu between runs (with the saga map on top
// when it is due), the in-game screen while playing, the game-over screen over it at the end. Sits on
// the same object as the menus controller and hands every game menu the application controller.
class UIRootController : public Component {
    SB_OBJECT(UIRootController, Component)
public:
    Ref<AppController> appController;
    Ref<UIMenu> mainMenu;
    Ref<UIMenu> coreGame;
    Ref<UIMenu> gameOver;
    Ref<UIMenu> sagaMap;

    void Reflect(Reflector& r) override;

    UIMenu* CurrentMainMenu() const { return currentMainMenu.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitMainMenu();
    void OnGameExited();
    void OnCoreGameStarted();
    void OnGameOver();
    UI::UIMenusController* Menus() const;
    CoreController* Core() const;

    Ref<UIMenu> currentMainMenu;
    Ref<AppController> subscribedApp_;
    Ref<CoreController> subscribedCore_;
    GameEvent<>::Handle cohortHandle_ = 0, exitedHandle_ = 0, startedHandle_ = 0, continuedHandle_ = 0,
                        gameOverHandle_ = 0;
};

} // namespace sb
