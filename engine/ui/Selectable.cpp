/*
 * Runs the state of buttons and toggles. Pointer events set the pressed and hovered flags, and
 * ApplyTint turns these, together with IsInteractable, into one colour on the target graphic.
 * Interactivity combines the control's own flag with the canvas groups above it, polled in Update.
 * Toggles register with their group while enabled, and the group switches the others off when one
 * goes on.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace sb {

void Selectable::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("interactable", interactable);
    r.Field("targetGraphic", targetGraphic);
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
}

void Selectable::Awake() {
    // A graphic set in content wins; otherwise the one on the same object is tinted.
    if (!targetGraphic)
        targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    // A press or hover from before the change must not carry over, as its matching up or exit may
    // never arrive.
    pressed_ = hovered_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllow();
}

bool Selectable::GroupsAllow() const {
    const Scene* scene = GetScene();
    if (!scene)
        return GroupsAllowInteraction(Owner());
    // The walk up the parents is repeated only when the scene's structure version has moved. Flags
    // such as interactable are read afresh below, so changing them needs no rebuild.
    if (groupsVersion_ != scene->StructureVersion()) {
        groups_.clear();
        for (const SceneObject* o = &Owner(); o; o = o->Parent())
            for (const auto& c : o->Components())
                if (c->GetType().IsA(CanvasGroup::StaticType()))
                    groups_.emplace_back(static_cast<CanvasGroup*>(c.get()));
        groupsVersion_ = scene->StructureVersion();
    }
    // The same walk as GroupsAllowInteraction, over the groups found.
    for (const Ref<CanvasGroup>& ref : groups_) {
        const CanvasGroup* g = ref.Get();
        if (!g) {
            groupsVersion_ = 0; // one went without the hierarchy moving on: look again next time
            return GroupsAllowInteraction(Owner());
        }
        if (!g->Enabled())
            continue;
        // Tested before ignoreParentGroups, so a group that ignores its parents can still block
        // its own children. With a permitting group that ignores parents under a blocking one, the
        // walk ends at the nearer and returns true.
        if (!g->interactable)
            return false;
        if (g->ignoreParentGroups)
            return true;
    }
    return true;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyTint();
}

void Selectable::Update() {
    // Canvas groups above may change interactivity without telling us.
    const bool now = IsInteractable();
    if (now != lastInteractable_)
        ApplyTint();
}

void Selectable::ApplyTint() {
    // Recorded even when there is no graphic to tint, otherwise Update would see a difference on
    // every call.
    lastInteractable_ = IsInteractable();
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    // The order sets the precedence: a disabled control shows disabledColor even while pressed,
    // and a pressed one hides its highlight.
    if (!lastInteractable_)
        g->SetTint(disabledColor);
    else if (pressed_)
        g->SetTint(pressedColor);
    else if (hovered_)
        g->SetTint(highlightedColor);
    else
        g->SetTint(normalColor);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // The flag is set even on a control that is not interactable; only onPressed is held back. If
    // the control becomes interactable during the press, it then shows pressedColor.
    pressed_ = true;
    ApplyTint();
    if (IsInteractable())
        onPressed.Invoke();
}
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Button::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("onClick", onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    // Checked here rather than in OnPointerClick, so calls from code obey the same conditions as a
    // tap.
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

void ToggleGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::Register(Toggle& t) {
    // Registering twice keeps a single entry.
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& x) { return x.Get() == &t; }))
        toggles_.push_back(Ref<Toggle>(&t));
}

void ToggleGroup::Unregister(Toggle& t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& x) { return !x || x.Get() == &t; });
}

void ToggleGroup::NotifyOn(Toggle& t) {
    // Switching the others off does not come back here, because SetIsOn calls NotifyOn only when
    // turning on.
    for (const Ref<Toggle>& other : toggles_)
        if (other && other.Get() != &t && other->IsOn())
            other->SetIsOn(false);
}

bool ToggleGroup::AnyOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

void Toggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("isOn", isOn);
    r.Field("graphic", graphic);
    r.Field("group", group);
    r.Field("onValueChanged", onValueChanged);
}

void Toggle::OnEnable() {
    Super::OnEnable();
    if (group) {
        // A toggle enabled while on takes over the group: the others go off and raise their
        // events, while this one raises none.
        group->Register(*this);
        if (isOn)
            group->NotifyOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Super::OnDisable();
    // A disabled toggle keeps isOn but no longer counts in AnyOn, nor is it switched off by the
    // others.
    if (group)
        group->Unregister(*this);
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (value == isOn)
        return;
    // Set before the group is told. The others' onValueChanged(false) therefore fires before this
    // toggle's onValueChanged(true), and notify silences only this toggle's own event.
    isOn = value;
    if (isOn && group)
        group->NotifyOn(*this);
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    // Only taps are held to allowSwitchOff; SetIsOn(false) from code can leave the group with none
    // on.
    if (isOn && group && !group->allowSwitchOff)
        return; // tapping the chosen one of a group keeps it chosen
    SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn);
}

} // namespace sb
