#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

namespace sb {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Reflect(Reflector& r) {
        r.Field("left", left);
        r.Field("right", right);
        r.Field("top", top);
        r.Field("bottom", bottom);
    }
};

// What an element asks of the layout group above it; negative means "not set".
class LayoutElement : public Component {
    SB_OBJECT(LayoutElement, Component)
public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;
    void Reflect(Reflector& r) override;
};

// The size an element would like: its LayoutElement's, a layout group's total, a text's, else its own.
Vec2 PreferredSizeOf(SceneObject& object);

// Places the active children of its object inside its rectangle (less padding), from the top-left.
class LayoutGroup : public Component {
    SB_OBJECT(LayoutGroup, Component)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UPPER_LEFT;

    void Reflect(Reflector& r) override;
    // Sets the children's rectangles; the canvas calls it before raycasts and drawing.
    virtual void Arrange() = 0;
    // Size of the children laid out, padding included.
    virtual Vec2 Preferred() = 0;

protected:
    std::vector<RectTransform*> Children() const;
    // Puts a child's rectangle at (x, y) from the parent's top-left, with a size.
    static void Place(RectTransform& parent, RectTransform& child, Vec2 topLeft, Vec2 size);
    // Offset that aligns content of `used` size inside `space`.
    Vec2 AlignmentOffset(Vec2 space, Vec2 used) const;
};

// A row (horizontal) or a column, with spacing; children keep their preferred sizes unless the group
// controls them (then they stretch across the other axis).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    SB_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void Reflect(Reflector& r) override;
    void Arrange() override;
    Vec2 Preferred() override;

protected:
    virtual int Axis() const = 0; // 0 along x, 1 along y
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    SB_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    int Axis() const override { return 0; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    SB_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
protected:
    int Axis() const override { return 1; }
};

enum class GridConstraint { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };
template <>
const EnumInfo& EnumInfoOf<GridConstraint>();

// Cells of one size in rows from the top-left.
class GridLayoutGroup : public LayoutGroup {
    SB_OBJECT(GridLayoutGroup, LayoutGroup)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::FLEXIBLE;
    std::int32_t constraintCount = 2;

    void Reflect(Reflector& r) override;
    void Arrange() override;
    Vec2 Preferred() override;

private:
    int Columns(float width, int count) const;
};

enum class FitMode { UNCONSTRAINED, PREFERRED_SIZE };
template <>
const EnumInfo& EnumInfoOf<FitMode>();

// Sizes its own rectangle to its content's preferred size (a layout group's children, or a text).
class ContentSizeFitter : public Component {
    SB_OBJECT(ContentSizeFitter, Component)
public:
    FitMode horizontalFit = FitMode::UNCONSTRAINED;
    FitMode verticalFit = FitMode::UNCONSTRAINED;

    void Reflect(Reflector& r) override;
    void Fit();
};

} // namespace sb
