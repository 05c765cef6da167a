#include "src/ui/UIMenuBase.h"

#include "engine/anim/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "src/ui/UIMenusController.h"

#include <algorithm>

namespace sb::UI {

void UIMenuBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("animator", animator);
    r.Field("toEnableOnShow", toEnableOnShow);
    r.Field("hideOnBack", hideOnBack);
    r.Field("onShow", onShow);
    r.Field("onHide", onHide);
    r.Field("onInteraction", onInteraction);
    r.State("menuController", menuController_);
}

std::optional<std::int32_t> UIMenuBase::AnimatorParameter(std::string_view name) const {
    Animator* a = animator.Get();
    // An animator whose own object is off means "no animation", whatever its parents say.
    if (!a || !a->Owner().ActiveSelf())
        return std::nullopt;
    for (const AnimatorControllerParameter& p : a->Parameters())
        if (p.name == name)
            return p.nameHash;
    return std::nullopt;
}

void UIMenuBase::LetTouchesThrough(bool through) {
    hiding_ = through;
    if (!through) {
        if (CanvasGroup* group = touchGroup_.Get())
            group->blocksRaycasts = true;
        touchGroup_ = {};
        return;
    }
    CanvasGroup* group = Owner().GetComponent<CanvasGroup>();
    if (!group)
        group = Owner().AddComponent<CanvasGroup>();
    if (group->blocksRaycasts) {
        group->blocksRaycasts = false;
        touchGroup_ = Ref<CanvasGroup>(group);
    }
}

namespace {
bool LeadsOnWithShow(const std::vector<AnimatorTransition>& transitions) {
    return std::any_of(transitions.begin(), transitions.end(), [](const AnimatorTransition& t) {
        return std::any_of(t.conditions.begin(), t.conditions.end(),
                           [](const AnimatorCondition& c) { return c.parameter == "Show"; });
    });
}

// A hide that has run its course is left waiting for its switch-off (DisableNow), in a state that no
// Show leads out of: shown now, the menu would still switch itself off a frame later. It starts over
// from the default state instead, as a menu switched off and on again does.
void StartOverAfterFinishedHide(Animator& animator) {
    const AnimatorController* controller = animator.controller.Get();
    if (!controller || controller->states.empty() || animator.IsInTransition() || animator.GetTrigger("Hide"))
        return;
    if (LeadsOnWithShow(controller->anyStateTransitions))
        return;
    const std::string current = animator.CurrentStateName();
    const auto state = std::find_if(controller->states.begin(), controller->states.end(),
                                    [&](const AnimatorState& s) { return s.name == current; });
    if (state == controller->states.end() || LeadsOnWithShow(state->transitions))
        return;
    animator.Play(controller->states[static_cast<std::size_t>(controller->DefaultStateIndex())].name);
}
} // namespace

void UIMenuBase::Show() {
    const bool wasHidden = hidden_;
    hidden_ = false;
    LetTouchesThrough(false);
    const bool wasOn = Owner().ActiveInHierarchy();
    Owner().SetActive(true);
    if (wasHidden && wasOn && AnimatorParameter("Show") && AnimatorParameter("Hide"))
        StartOverAfterFinishedHide(*animator);
    if (SceneObject* extra = toEnableOnShow.Get())
        extra->SetActive(true);
    if (auto hide = AnimatorParameter("Hide"))
        animator->ResetTrigger(*hide);
    if (auto show = AnimatorParameter("Show"))
        animator->SetTrigger(*show);
    onShow.Invoke(Owner().Name());
    if (UIMenusController* controller = menuController_.Get())
        controller->PushPopup(this);
}

void UIMenuBase::Hide() {
    hidden_ = true;
    onHide.Invoke(Owner().Name());
    if (UIMenusController* controller = menuController_.Get())
        controller->PopPopup(this);
    if (auto show = AnimatorParameter("Show"))
        animator->ResetTrigger(*show);
    if (auto hide = AnimatorParameter("Hide")) {
        animator->SetTrigger(*hide);
        LetTouchesThrough(true);
        return; // the animation ends with DisableNow
    }
    Owner().SetActive(false);
}

bool UIMenuBase::OnBack() {
    // False tells the caller that this menu did not use the back press.
    if (!hideOnBack)
        return false;
    Hide();
    return true;
}

bool UIMenuBase::IsShown() const {
    if (!Owner().ActiveInHierarchy())
        return false;
    if (const UIMenusController* controller = menuController_.Get())
        return controller->IsOnStack(this);
    return !hidden_;
}

void UIMenuBase::OnEnable() {
    if (!hiding_)
        LetTouchesThrough(false);
}

void UIMenuBase::OnDisable() {
    hiding_ = false; // off now: the next time it is on, it is not on its way out
}

void UIMenuBase::DisableNow() {
    Owner().SetActive(false);
}

void UIMenuBase::OnInteraction(std::string interactionId) {
    onInteraction.Invoke(Owner().Name(), interactionId);
}

UIMenusController* UIMenuBase::MenuController() const {
    return menuController_.Get();
}

void UIMenuBase::SetMenuController(UIMenusController* controller) {
    menuController_ = Ref<UIMenusController>(controller);
}

} // namespace sb::UI
