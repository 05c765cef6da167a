#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>

namespace sb {

// An axis-aligned rectangle in an object's own space: its corner and its size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// The rectangle of an interface object, placed inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), the pivot's offset from the anchors and the size
// beyond the anchors' span. The result is pulled when asked for and recomputed only when the inputs or the
// parent's rectangle changed; it also places the object's transform, so scale and rotation compose.
class RectTransform : public Component {
    SB_OBJECT(RectTransform, Component)
public:
    void Reflect(Reflector& r) override;

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Sets the size along one axis (0: x, 1: y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle relative to the pivot, in this object's units.
    const UiRect& Rect();
    Vec2 Size() { return Rect().Size(); }
    // Bottom-left, top-left, top-right, bottom-right, in world (screen pixel) space.
    std::array<Vec3, 4> WorldCorners();
    // A screen point in this rectangle's own space.
    Vec2 ScreenToLocal(const Vec2& screen);
    bool ContainsScreenPoint(const Vec2& screen);

    // Bumped every time the rectangle or its placement in the parent changed.
    std::uint64_t Version() { return Refresh(), version_; }
    // Brings the rectangle up to date (the parent's first).
    void Refresh();
    RectTransform* ParentRect() const;

    void MarkDirty() { dirty_ = true; }

protected:
    void Awake() override;

private:
    static Vec2 CheckedAnchor(Vec2 v, const char* what, const Object* context);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};

    UiRect rect_;
    bool dirty_ = true;
    bool warnedSize_ = false;
    std::uint64_t version_ = 1;
    std::uint64_t parentVersion_ = 0;
    const Object* parentSeen_ = nullptr;
    // The parent's rectangle, looked up again when the parent changes (or while it has none).
    mutable InstanceId parentId_ = 0;
    mutable Ref<RectTransform> parentRect_;
};

} // namespace sb
