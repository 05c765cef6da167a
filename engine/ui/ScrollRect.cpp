/*
 * Scrolls a content rectangle inside a view by changing its anchored position. Drag events place
 * the content relative to where the drag began while LateUpdate measures its velocity; once the
 * drag ends, LateUpdate coasts on that velocity or springs back. Edge limits come from
 * OutOfBounds, which compares both rectangles in the view's space and returns the correction
 * needed. Dragging, coasting and the programmatic jumps all go through MoveContent, which applies
 * the step and raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/anim/SmoothDamp.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<MovementType>() {
    static const EnumInfo info{"MovementType", {{"UNRESTRICTED", 0}, {"ELASTIC", 1}, {"CLAMPED", 2}}};
    return info;
}

void ScrollRect::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("content", content);
    r.Field("viewport", viewport);
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    r.Field("movementType", movementType);
    r.Field("elasticity", elasticity);
    r.Field("inertia", inertia);
    r.Field("decelerationRate", decelerationRate);
    r.Field("onValueChanged", onValueChanged);
    r.State("velocity", velocity_);
}

RectTransform* ScrollRect::View() {
    if (viewport)
        return viewport.Get();
    return GetComponent<RectTransform>();
}

// Converts screen pixels to view units by the view's vertical scale: at a scale of 2, one pixel is
// 0.5 units. A scale near zero yields 1 instead of a huge factor.
float ScrollRect::ViewUnitsPerPixel() {
    RectTransform* view = View();
    const float s = view ? std::fabs(view->Owner().LossyScale().y) : 1.0f;
    return s > 1e-6f ? 1.0f / s : 1.0f;
}

// Two opposite corners give the box as long as the content isn't rotated against the view; min and
// fabs keep the size positive when a negative scale swaps them.
UiRect ScrollRect::ContentInView() {
    RectTransform* view = View();
    if (!content || !view)
        return {};
    const auto corners = content->WorldCorners();
    const Vec3 lo = view->Owner().InverseTransformPoint(corners[0]);
    const Vec3 hi = view->Owner().InverseTransformPoint(corners[2]);
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
}

// Tests the content as if delta had already been applied, so callers can correct a step before
// taking it. With a view from 0 to 100, content from 20 to 170 returns -20 and content from -90 to
// 60 returns 40. A disabled axis returns 0.
Vec2 ScrollRect::OutOfBounds(Vec2 delta) {
    RectTransform* view = View();
    if (!content || !view)
        return {0, 0};
    const UiRect v = view->Rect();
    UiRect c = ContentInView();
    c.x += delta.x;
    c.y += delta.y;
    Vec2 offset{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float cmin = c.Min()[a], cmax = c.Max()[a], vmin = v.Min()[a], vmax = v.Max()[a];
        if (cmax - cmin <= vmax - vmin) {
            // Content smaller than the view: it rests against the view's top (or left) edge.
            offset[a] = a == 1 ? vmax - cmax : vmin - cmin;
        } else if (cmin > vmin) {
            offset[a] = vmin - cmin;
        } else if (cmax < vmax) {
            offset[a] = vmax - cmax;
        }
    }
    if (!horizontal)
        offset.x = 0;
    if (!vertical)
        offset.y = 0;
    return offset;
}

void ScrollRect::MoveContent(Vec2 delta) {
    // A zero step returns before the event, so listeners hear nothing while the content rests.
    if (!content || (delta.x == 0 && delta.y == 0))
        return;
    // The view's units to the content parent's units (usually the same).
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
    onValueChanged.Invoke();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content)
        return;
    dragging_ = true;
    // Grabbing the content stops any coasting; setting lastContent_ below keeps the first velocity
    // sample from including movement before the drag.
    velocity_ = {0, 0};
    dragStartContent_ = content->AnchoredPosition();
    dragStartPointer_ = e.position;
    lastContent_ = dragStartContent_;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !content)
        return;
    Vec2 pointerDelta = (e.position - dragStartPointer_) * ViewUnitsPerPixel();
    if (!horizontal)
        pointerDelta.x = 0;
    if (!vertical)
        pointerDelta.y = 0;
    // Measured from the start of the drag, not the last event, so the elastic damping depends on
    // the total overshoot and doesn't compound.
    Vec2 target = dragStartContent_ + pointerDelta;
    Vec2 step = target - content->AnchoredPosition();
    const Vec2 out = OutOfBounds(step);
    if (movementType == MovementType::CLAMPED) {
        step += out;
    } else if (movementType == MovementType::ELASTIC) {
        // Past the edge the content follows less and less, like a rubber band.
        RectTransform* view = View();
        const Vec2 size = view ? view->Size() : Vec2{1, 1};
        for (int a = 0; a < 2; ++a)
            if (out[a] != 0 && size[a] > 0) {
                // Adding out returns the content to the edge, then the damped overshoot is put
                // back. In a 200 unit view an overshoot of 100 shows as about 43, and it never
                // reaches 200.
                const float over = -out[a];
                const float damped = (1 - 1 / (std::fabs(over) * 0.55f / size[a] + 1)) * size[a];
                step[a] += out[a] + (over < 0 ? -damped : damped);
            }
    }
    MoveContent(step);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content)
        return;
    const float dt = Time().UnscaledDeltaTime();
    if (dragging_) {
        // Velocity from the drag, for the flick that follows.
        if (dt > 0 && inertia) {
            const Vec2 v = (content->AnchoredPosition() - lastContent_) / dt;
            // Moves part of the way to the newest sample, about one sixth at 60 frames per second,
            // so a single jerky frame doesn't decide the flick.
            velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
        }
        lastContent_ = content->AnchoredPosition();
        return;
    }
    if (dt <= 0)
        return;
    const Vec2 out = OutOfBounds();
    Vec2 step{0, 0};
    for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::ELASTIC && out[a] != 0) {
            // Past the edge the spring alone moves this axis, keeping its speed in springVelocity_
            // between frames. The coasting velocity is dropped, so it can't resume afterwards.
            float v = springVelocity_[a];
            const float now = content->AnchoredPosition()[a];
            const float to = now + out[a];
            const float next = math::SmoothDamp(now, to, v, std::max(0.01f, elasticity), dt);
            springVelocity_[a] = v;
            step[a] = next - now;
            velocity_[a] = 0;
        } else {
            springVelocity_[a] = 0;
            if (inertia && velocity_[a] != 0) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1)
                    velocity_[a] = 0;
                step[a] = velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
    }
    if (movementType == MovementType::CLAMPED) {
        // The step is corrected before it is taken, so the content lands on the edge; clearing the
        // velocity stops it pushing there every frame.
        const Vec2 over = OutOfBounds(step);
        step += over;
        for (int a = 0; a < 2; ++a)
            if (over[a] != 0)
                velocity_[a] = 0;
    }
    if (!horizontal)
        step.x = 0;
    if (!vertical)
        step.y = 0;
    MoveContent(step);
}

Vec2 ScrollRect::NormalizedPosition() {
    RectTransform* view = View();
    if (!content || !view)
        return {0, 0};
    const UiRect v = view->Rect();
    const UiRect c = ContentInView();
    Vec2 n{0, 0};
    for (int a = 0; a < 2; ++a) {
        // Travel is how much larger the content is: a view from 0 to 100 over content from -50 to
        // 200 has 150, giving 50 / 150, or 0.33.
        const float travel = c.Size()[a] - v.Size()[a];
        n[a] = travel <= 0 ? 0 : (v.Min()[a] - c.Min()[a]) / travel;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 target) {
    RectTransform* view = View();
    if (!content || !view)
        return;
    const UiRect v = view->Rect();
    const UiRect c = ContentInView();
    Vec2 delta{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float travel = c.Size()[a] - v.Size()[a];
        if (travel <= 0)
            continue;
        // The inverse of NormalizedPosition: with the view from 0 to 100 and a travel of 150, a
        // target of 1 puts the content's minimum at -150 and its maximum at 100.
        const float wantedMin = v.Min()[a] - math::Clamp01(target[a]) * travel;
        delta[a] = wantedMin - c.Min()[a];
    }
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    velocity_ = {0, 0};
    MoveContent(delta);
}

void ScrollRect::ScrollToChild(RectTransform& child) {
    RectTransform* view = View();
    if (!content || !view)
        return;
    const auto corners = child.WorldCorners();
    const Vec3 centre = view->Owner().InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    Vec2 delta = view->Rect().Center() - Vec2{centre.x, centre.y};
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    // Never past the content's edges.
    delta += OutOfBounds(delta);
    velocity_ = {0, 0};
    MoveContent(delta);
}

} // namespace sb
