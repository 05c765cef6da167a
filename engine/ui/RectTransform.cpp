/*
 * Computes interface rectangles from anchors, pivot and offsets relative to the parent's
 * rectangle. Setters only store a value and mark it dirty; Refresh does the work when someone
 * asks, bringing the chain of parents up to date first. Each recomputation raises a version
 * number, and children compare it with the one they last saw, so a parent needs no list of
 * dependents. Refresh also moves the scene object to its pivot, so world transforms are right only
 * after it has run.
 */
#include "engine/ui/RectTransform.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLookup.h"

#include <fmt/format.h>

#include <algorithm>

namespace sb {

namespace {
bool Inside01(Vec2 v) {
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}
} // namespace

void RectTransform::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("anchorMin", anchorMin_);
    r.Field("anchorMax", anchorMax_);
    r.Field("pivot", pivot_);
    r.Field("anchoredPosition", anchoredPosition_);
    r.Field("sizeDelta", sizeDelta_);
}

Vec2 RectTransform::CheckedAnchor(Vec2 v, const char* what, const Object* context) {
    if (Inside01(v))
        return v;
    const Vec2 clamped{math::Clamp01(v.x), math::Clamp01(v.y)};
    Log::Warning(
        fmt::format("{} ({}, {}) is outside 0..1; using ({}, {})", what, v.x, v.y, clamped.x, clamped.y),
        context);
    return clamped;
}

void RectTransform::Awake() {
    // Authored values go through the same checks as the setters.
    anchorMin_ = CheckedAnchor(anchorMin_, "Anchor min", &Owner());
    anchorMax_ = CheckedAnchor(anchorMax_, "Anchor max", &Owner());
    // A maximum below the minimum is raised to it: 0.7 and 0.5 become a point at 0.7, not a
    // negative span.
    anchorMax_ = {std::max(anchorMin_.x, anchorMax_.x), std::max(anchorMin_.y, anchorMax_.y)};
    dirty_ = true;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // Compared after clamping, so repeating an out-of-range value warns again but does not force a
    // new layout.
    v = CheckedAnchor(v, "Anchor min", &Owner());
    if (v != anchorMin_)
        anchorMin_ = v, dirty_ = true;
}
void RectTransform::SetAnchorMax(Vec2 v) {
    v = CheckedAnchor(v, "Anchor max", &Owner());
    if (v != anchorMax_)
        anchorMax_ = v, dirty_ = true;
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
// The pivot is taken as given, without the 0..1 clamp the anchors get.
void RectTransform::SetPivot(Vec2 v) {
    if (v != pivot_)
        pivot_ = v, dirty_ = true;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (v != anchoredPosition_)
        anchoredPosition_ = v, dirty_ = true;
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v != sizeDelta_)
        sizeDelta_ = v, dirty_ = true;
}

// Solves Refresh's size formula for the delta. For a width of 300 in a parent 400 wide with
// anchors 0.25 and 0.75, the span is 200 and the delta 100. Without a parent the delta is the
// size.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parentSize = 0;
    if (RectTransform* parent = ParentRect())
        parentSize = parent->Rect().Size()[axis];
    Vec2 delta = sizeDelta_;
    delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(delta);
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    if (!parent)
        return nullptr;
    // The cached rectangle holds while the parent's id is the same and the reference still
    // resolves; reparenting or a destroyed component leads to a new lookup.
    if (parent->GetInstanceID() == parentId_)
        if (RectTransform* known = parentRect_.Get())
            return known;
    parentId_ = parent->GetInstanceID();
    parentRect_ = Ref<RectTransform>(FindUiComponent<RectTransform>(*parent));
    return parentRect_.Get();
}

void RectTransform::Refresh() {
    RectTransform* parent = ParentRect();
    std::uint64_t parentVersion = 0;
    UiRect parentRect;
    if (parent) {
        parent->Refresh();
        parentVersion = parent->version_;
        parentRect = parent->rect_;
    }
    // The parent pointer is compared as well, because a new parent can happen to have the same
    // version as the old one.
    if (!dirty_ && parent == parentSeen_ && parentVersion == parentVersion_)
        return;
    dirty_ = false;
    parentSeen_ = parent;
    parentVersion_ = parentVersion;

    Vec2 size;
    Vec2 pivotPosition{0, 0};
    if (parent) {
        // The parent's rectangle is in its own space with its pivot at the origin, so these points
        // can serve as local positions. For a parent from (-200, -100) sized 400x200, anchors 0 to
        // 1 and a delta of (-20, -20) give 380x180.
        const Vec2 lo = parentRect.Min() + parentRect.Size() * anchorMin_;
        const Vec2 hi = parentRect.Min() + parentRect.Size() * anchorMax_;
        size = (hi - lo) + sizeDelta_;
        pivotPosition = lo + (hi - lo) * pivot_ + anchoredPosition_;
    } else {
        // A root takes its size from the delta alone, and its object's position is left untouched.
        size = sizeDelta_;
    }
    if ((size.x < 0 || size.y < 0) && !warnedSize_) {
        warnedSize_ = true;
        Log::Warning(
            fmt::format("The rectangle's size ({}, {}) is negative; it lays out as empty", size.x, size.y),
            &Owner());
    }
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    // The pivot is the origin: pivot (0.5, 0) with size 100x40 spans x from -50 to 50 and y from 0
    // to 40.
    const UiRect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    if (parent) {
        // Written only when x or y differs, and the object's own z is kept.
        const Vec3 local = Owner().LocalPosition();
        if (local.x != pivotPosition.x || local.y != pivotPosition.y)
            Owner().SetLocalPosition({pivotPosition.x, pivotPosition.y, local.z});
    }
    rect_ = rect;
    ++version_;
}

const UiRect& RectTransform::Rect() {
    Refresh();
    return rect_;
}

// Runs from bottom-left through top-left and top-right to bottom-right. Rect must come before the
// matrix is read, since it may move the object.
std::array<Vec3, 4> RectTransform::WorldCorners() {
    const UiRect r = Rect();
    const Mat4& m = Owner().LocalToWorld();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Vec2 RectTransform::ScreenToLocal(const Vec2& screen) {
    Refresh(); // the rectangle places the transform
    // The screen position goes in unchanged as a world point at z 0.
    const Vec3 p = Owner().InverseTransformPoint({screen.x, screen.y, 0});
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) {
    const Vec2 local = ScreenToLocal(screen);
    // Reads the stored rectangle directly because ScreenToLocal has just refreshed it.
    return rect_.Contains(local);
}

} // namespace sb
