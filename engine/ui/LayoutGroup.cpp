/*
 * Measures and places children in rows, columns and grids, and fits rectangles to their content.
 * Preferred only measures, while Arrange reads the group's current rectangle and writes the
 * children's through Place. Nested groups are measured recursively, because PreferredSizeOf asks a
 * child's own group for its Preferred size. ContentSizeFitter uses the same measurement to resize
 * the group itself, so a fit made after Arrange affects the children only at the next Arrange.
 * Layout coordinates run down from the top-left, and Place alone converts them to the upward y of
 * rectangles.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiLookup.h"

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<GridConstraint>() {
    static const EnumInfo info{"GridConstraint",
                               {{"FLEXIBLE", 0}, {"FIXED_COLUMN_COUNT", 1}, {"FIXED_ROW_COUNT", 2}}};
    return info;
}
template <>
const EnumInfo& EnumInfoOf<FitMode>() {
    static const EnumInfo info{"FitMode", {{"UNCONSTRAINED", 0}, {"PREFERRED_SIZE", 1}}};
    return info;
}

void LayoutElement::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("preferredWidth", preferredWidth);
    r.Field("preferredHeight", preferredHeight);
    r.Field("ignoreLayout", ignoreLayout);
}

// Decides each axis separately: an element asking for (120, -1) on a text measuring 80x20 gives
// (120, 20).
Vec2 PreferredSizeOf(SceneObject& o) {
    Vec2 size{-1, -1};
    if (auto* e = FindUiComponent<LayoutElement>(o); e && e->Enabled())
        size = {e->preferredWidth, e->preferredHeight};
    // With both axes set the content is not measured, which spares a nested group's whole
    // recursion.
    if (size.x >= 0 && size.y >= 0)
        return size;
    Vec2 content{0, 0};
    bool found = false;
    // The first enabled source wins: group, then text, then the current rectangle. A disabled
    // group or text falls through to the next.
    if (auto* g = FindUiComponent<LayoutGroup>(o); g && g->Enabled()) {
        content = g->Preferred();
        found = true;
    } else if (auto* t = FindUiComponent<TextGraphic>(o); t && t->Enabled()) {
        content = t->PreferredSize();
        found = true;
    } else if (auto* rt = FindUiComponent<RectTransform>(o)) {
        content = rt->Size();
        found = true;
    }
    if (!found)
        content = {0, 0};
    return {size.x >= 0 ? size.x : content.x, size.y >= 0 ? size.y : content.y};
}

void LayoutGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("padding", padding);
    r.Field("childAlignment", childAlignment);
}

// Keeps the hierarchy's order, which is the layout order. The pointers are raw, so use the list
// before the hierarchy changes.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (const auto& child : Owner().Children()) {
        // Looks at the child's own flag and not its ancestors', so a group inside an inactive
        // parent still measures its children.
        if (!child->ActiveSelf())
            continue;
        if (auto* e = FindUiComponent<LayoutElement>(*child); e && e->Enabled() && e->ignoreLayout)
            continue;
        if (auto* rt = FindUiComponent<RectTransform>(*child))
            out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& parent, RectTransform& child, Vec2 topLeft, Vec2 size) {
    (void)parent;
    // Anchored to the parent's top-left corner, so the parent's own size does not move the children.
    child.SetAnchors({0, 1}, {0, 1});
    // Both anchors are at one point and span nothing, so the size delta is the full size.
    child.SetSizeDelta(size);
    const Vec2 pivot = child.Pivot();
    // The anchored position is where the pivot goes, with y negated. A 100x40 child with a centred
    // pivot at top-left (10, 20) gets (60, -40), which puts its top edge at -20.
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1 - pivot.y) * size.y});
}

// Reads the anchor as a cell of a 3x3 table, row by row. Value 5 is column 2, row 1: with 40x20
// free the offset is (40, 10). Content larger than the space gets no offset and spills out to the
// right and below.
Vec2 LayoutGroup::AlignmentOffset(Vec2 space, Vec2 used) const {
    const int column = static_cast<int>(childAlignment) % 3;
    const int row = static_cast<int>(childAlignment) / 3;
    const Vec2 free{std::max(0.0f, space.x - used.x), std::max(0.0f, space.y - used.y)};
    return {free.x * 0.5f * static_cast<float>(column), free.y * 0.5f * static_cast<float>(row)};
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("spacing", spacing);
    r.Field("childControlWidth", childControlWidth);
    r.Field("childControlHeight", childControlHeight);
}

// Sums sizes along the group's axis and takes the largest across it. Three children 50 wide with
// spacing 10 make a row of 170, plus padding.
Vec2 HorizontalOrVerticalLayoutGroup::Preferred() {
    const int a = Axis(), b = 1 - a;
    Vec2 total{0, 0};
    const auto children = Children();
    for (RectTransform* c : children) {
        const Vec2 p = PreferredSizeOf(c->Owner());
        total[a] += p[a];
        total[b] = std::max(total[b], p[b]);
    }
    // The count is unsigned, so an empty list must not reach the subtraction.
    if (!children.empty())
        total[a] += spacing * static_cast<float>(children.size() - 1);
    return total + Vec2{padding.left + padding.right, padding.top + padding.bottom};
}

// Runs in two passes, because the alignment offset needs the total size before the first child can
// be placed.
void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self)
        return;
    const int a = Axis(), b = 1 - a;
    const Vec2 space = self->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    const auto children = Children();
    std::vector<Vec2> sizes;
    Vec2 used{0, 0};
    for (RectTransform* c : children) {
        // An axis the group does not control keeps the child's current size; preferred sizes are
        // looked up only if at least one axis is controlled.
        Vec2 s = childControlWidth || childControlHeight ? PreferredSizeOf(c->Owner()) : c->Size();
        if (!childControlWidth)
            s.x = c->Size().x;
        if (!childControlHeight)
            s.y = c->Size().y;
        // A controlled cross axis stretches across the group.
        if ((b == 0 && childControlWidth) || (b == 1 && childControlHeight))
            s[b] = space[b];
        sizes.push_back(s);
        used[a] += s[a];
        used[b] = std::max(used[b], s[b]);
    }
    if (!children.empty())
        used[a] += spacing * static_cast<float>(children.size() - 1);
    const Vec2 offset = AlignmentOffset(space, used);
    float along = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vec2 topLeft{padding.left + offset.x, padding.top + offset.y};
        topLeft[a] += along;
        // Across the axis each child aligns on its own within the used span.
        const int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
        // The offset places the widest child and this places the others within its span. With
        // space 100, widest 60 and a child of 20, centring gives 20 + 20 = 40, the same as
        // centring the child alone.
        const float cross = used[b] - sizes[i][b];
        topLeft[b] += cross * 0.5f * static_cast<float>(b == 0 ? column : row);
        Place(*self, *children[i], topLeft, sizes[i]);
        along += sizes[i][a] + spacing;
    }
}

void GridLayoutGroup::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Field("constraint", constraint);
    r.Field("constraintCount", constraintCount);
}

// The result is at least 1 in every mode, since the callers divide by it.
int GridLayoutGroup::Columns(float width, int count) const {
    const int n = std::max(1, constraintCount);
    switch (constraint) {
    case GridConstraint::FIXED_COLUMN_COUNT:
        return n;
    case GridConstraint::FIXED_ROW_COUNT:
        // Rounds up: 7 children in 3 rows need 3 columns.
        return std::max(1, (count + n - 1) / n);
    case GridConstraint::FLEXIBLE:
        break;
    }
    const float inner = width - padding.left - padding.right;
    // n cells have only n - 1 gaps, so one spacing is added before dividing: 320 inside with cells
    // of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a
    // column that fits exactly.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
}

Vec2 GridLayoutGroup::Preferred() {
    const int count = static_cast<int>(Children().size());
    auto* self = GetComponent<RectTransform>();
    // The height depends on how many columns fit the current width. Without a rectangle, one
    // cell's width stands in for it.
    const int columns = Columns(self ? self->Size().x : cellSize.x, count);
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    // A grid with fewer children than columns claims only the columns it fills.
    const int shownColumns = std::min(columns, count);
    return {padding.left + padding.right + shownColumns * cellSize.x +
                std::max(0, shownColumns - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self)
        return;
    const auto children = Children();
    const int count = static_cast<int>(children.size());
    const int columns = Columns(self->Size().x, count);
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const int shownColumns = std::min(columns, count);
    // The same totals as in Preferred but without padding, which has already been taken off the
    // space.
    const Vec2 used{shownColumns * cellSize.x + std::max(0, shownColumns - 1) * spacing.x,
                    rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
    const Vec2 space = self->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    const Vec2 offset = AlignmentOffset(space, used);
    for (int i = 0; i < count; ++i) {
        // Fills row by row: with 3 columns, child 4 lands in column 1 of row 1.
        const int col = i % columns, row = i / columns;
        const Vec2 topLeft{padding.left + offset.x + col * (cellSize.x + spacing.x),
                           padding.top + offset.y + row * (cellSize.y + spacing.y)};
        // The cell size replaces the child's own size on both axes.
        Place(*self, *children[static_cast<std::size_t>(i)], topLeft, cellSize);
    }
}

void ContentSizeFitter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("horizontalFit", horizontalFit);
    r.Field("verticalFit", verticalFit);
}

// Prefers an enabled group over a text, and leaves the rectangle alone when it finds neither.
void ContentSizeFitter::Fit() {
    auto* self = GetComponent<RectTransform>();
    if (!self || (horizontalFit == FitMode::UNCONSTRAINED && verticalFit == FitMode::UNCONSTRAINED))
        return;
    Vec2 preferred{0, 0};
    if (auto* g = GetComponent<LayoutGroup>(); g && g->Enabled())
        preferred = g->Preferred();
    else if (auto* t = GetComponent<TextGraphic>(); t && t->Enabled())
        // A text fitted in height only wraps at its current width.
        preferred = t->PreferredSize(horizontalFit == FitMode::UNCONSTRAINED ? self->Size().x : 0);
    else
        return;
    // Goes through the anchors in force, so a stretched rectangle stays stretched and only its
    // size delta changes.
    if (horizontalFit == FitMode::PREFERRED_SIZE)
        self->SetSizeWithCurrentAnchors(0, preferred.x);
    if (verticalFit == FitMode::PREFERRED_SIZE)
        self->SetSizeWithCurrentAnchors(1, preferred.y);
}

} // namespace sb
