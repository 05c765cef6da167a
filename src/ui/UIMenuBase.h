#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sb::UI {

class UIMenusController;

// Raised with the menu's object name.
using UIMenuEvent = GameEvent<std::string>;
// Menu name and interaction id.
using UIMenuInteractionEvent = GameEvent<std::string, std::string>;

// Every full-screen menu and popup: shown and hidden through its animator's "Show" and "Hide" triggers
// when it has them (the hide animation ends with DisableNow), at once otherwise, and kept on its
// controller's stack of open menus.
class UIMenuBase : public Component {
    SB_OBJECT(UIMenuBase, Component)
public:
    Ref<Animator> animator;
    Ref<SceneObject> toEnableOnShow;
    bool hideOnBack = false;
    UIMenuEvent onShow;
    UIMenuEvent onHide;
    UIMenuInteractionEvent onInteraction;

    void Reflect(Reflector& r) override;

    virtual void Show();
    virtual void Hide();
    virtual bool OnBack();

    // Open in front of the player: active, and on its controller's stack (without a controller:
    // not hidden since it was last shown). A menu on its way out, still active while its hide
    // animation plays, is no longer shown; ask this rather than whether the menu is active.
    bool IsShown() const;

    void DisableNow();
    void OnInteraction(std::string interactionId);
    void SetMenuController(UIMenusController* controller);
    UIMenusController* MenuController() const;

protected:
    // Switched on again, by Show or by other means, a menu takes touches as it was authored to, unless
    // it is hiding (hidden as it was created, before it was first enabled).
    void OnEnable() override;
    void OnDisable() override;
    // The hash of the animator's parameter of that name, when the animator's own object is active.
    std::optional<std::int32_t> AnimatorParameter(std::string_view name) const;

private:
    // A hiding menu counts as hidden: touches pass through it to what the player sees below while its
    // hide animation plays (on the first frame, every menu hidden at creation is in that state).
    void LetTouchesThrough(bool through);

    Ref<UIMenusController> menuController_;
    bool hidden_ = false;         // the last of Show and Hide was Hide
    Ref<CanvasGroup> touchGroup_; // the group whose blocking this menu turned off while hiding
    bool hiding_ = false;
};

} // namespace sb::UI
