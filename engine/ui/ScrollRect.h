#pragma once

#include "engine/base/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace sb {

enum class MovementType { UNRESTRICTED, ELASTIC, CLAMPED };
template <>
const EnumInfo& EnumInfoOf<MovementType>();

// Moves `content` inside `viewport` (its own rectangle when unset) by dragging, keeps going with inertia
// after a flick, and springs back (elastic) or stops (clamped) at the content's edges. Scrolling to a
// child centres it in the viewport as far as the edges allow.
class ScrollRect : public Component, public IDragHandler {
    SB_OBJECT(ScrollRect, Component)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::ELASTIC;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    GameEvent<> onValueChanged;

    void Reflect(Reflector& r) override;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool Dragging() const { return dragging_; }
    void StopMovement() { velocity_ = {0, 0}; }
    // 0 at the left/bottom edge, 1 at the right/top edge of the content's travel.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    void ScrollToChild(RectTransform& child);

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* View();
    // Content's rectangle in the viewport's space.
    UiRect ContentInView();
    // How far the content must move to come back inside its travel.
    Vec2 OutOfBounds(Vec2 delta = {0, 0});
    void MoveContent(Vec2 delta);
    float ViewUnitsPerPixel();

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 dragStartContent_{0, 0};
    Vec2 dragStartPointer_{0, 0};
    Vec2 lastContent_{0, 0};
    Vec2 springVelocity_{0, 0};
};

} // namespace sb
