#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

class CanvasGroup;

// Base of the controls: interactable or not (also through canvas groups), and a tint on its target graphic
// for each state: normal, highlighted (the mouse over it), pressed and disabled.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler {
    SB_OBJECT(Selectable, Component)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // A press begins on an interactable control (for feedback: a sound, a squash); not saved.
    GameEvent<> onPressed;

    void Reflect(Reflector& r) override;

    bool IsInteractable() const;
    void SetInteractable(bool value);
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyTint();

private:
    bool GroupsAllow() const;

    bool pressed_ = false, hovered_ = false;
    bool lastInteractable_ = true;
    // The canvas groups on its object and above, nearest first: which groups there are changes only
    // with the hierarchy, what they say is read each time.
    mutable std::vector<Ref<CanvasGroup>> groups_;
    mutable std::uint64_t groupsVersion_ = 0;
};

// A tap calls onClick (listeners wired in content by component and registered method name).
class Button : public Selectable, public IPointerClickHandler {
    SB_OBJECT(Button, Selectable)
public:
    GameEvent<> onClick;
    void Reflect(Reflector& r) override;
    void OnPointerClick(const PointerEventData& e) override;
    // What a tap does, for code and scripts.
    void Press();
};

class Toggle;

// At most one of its toggles is on (none only when allowSwitchOff).
class ToggleGroup : public Component {
    SB_OBJECT(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;
    void Reflect(Reflector& r) override;

    void Register(Toggle& t);
    void Unregister(Toggle& t);
    void NotifyOn(Toggle& t);
    bool AnyOn() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

// On or off; a tap flips it. `graphic` (the check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
    SB_OBJECT(Toggle, Selectable)
public:
    bool isOn = false;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    GameEvent<bool> onValueChanged;

    void Reflect(Reflector& r) override;
    bool IsOn() const { return isOn; }
    void SetIsOn(bool value, bool notify = true);
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowGraphic();
};

} // namespace sb
