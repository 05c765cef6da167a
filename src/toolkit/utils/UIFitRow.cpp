/*
 * Lays out equal cells by searching for the row count that needs the least shrinking, then placing
 * every child at that scale. Arrange takes the padding off the rectangle, asks FitIn for rows,
 * columns and scale, and hands each child's top-left corner to Put. Preferred reports the unshrunk
 * single-row size, whatever maxRows allows.
 */
#include "src/toolkit/utils/UIFitRow.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace sb {

void UIFitRow::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Field("maxRows", maxRows);
}

// With 34 by 22 cells, spacing 6, maxRows 2 and a 120 by 50 space, five cells in one row need 194
// and scale to about 0.62; two rows of three need 114 by 50 and fit at 1.
UIFitRow::Fit UIFitRow::FitIn(Vec2 space, int count) const {
    Fit best;
    if (count <= 0 || cellSize.x <= 0 || cellSize.y <= 0)
        return best;
    // Starting below zero lets a single row be taken even when its scale is 0.
    best.scale = -1;
    // Fewer rows win a tie: one line reads better than two.
    for (int rows = 1; rows <= std::max(1, maxRows) && rows <= count; ++rows) {
        const int columns = (count + rows - 1) / rows;
        const float width =
            static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing;
        const float height = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing;
        const float scale = std::min({1.0f, space.x / width, space.y / height});
        if (scale > best.scale + 1e-4f)
            best = {rows, columns, scale};
        if (scale >= 1)
            break;
    }
    best.scale = std::max(best.scale, 0.0f);
    return best;
}

Vec2 UIFitRow::Preferred() {
    const int count = static_cast<int>(Children().size());
    const float w =
        count > 0 ? static_cast<float>(count) * cellSize.x + static_cast<float>(count - 1) * spacing : 0;
    return {w + padding.left + padding.right, (count > 0 ? cellSize.y : 0) + padding.top + padding.bottom};
}

// A cell keeps its size and is scaled instead, so what it holds (an icon, a glyph) shrinks with it.
void UIFitRow::Put(RectTransform& child, Vec2 topLeft, float scale) const {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(cellSize);
    const Vec2 pivot = child.Pivot();
    // The anchor is the parent's top-left corner with y pointing up, hence the negated y. The
    // pivot offset uses the scaled size: a centred pivot, scale 0.5 and corner (10, 4) give (18.5,
    // -9.5) for a 34 by 22 cell.
    child.SetAnchoredPosition(
        {topLeft.x + pivot.x * cellSize.x * scale, -topLeft.y - (1 - pivot.y) * cellSize.y * scale});
    const Vec3 s = child.Owner().LocalScale();
    if (s.x != scale || s.y != scale)
        child.Owner().SetLocalScale(Vec3(scale, scale, s.z));
}

void UIFitRow::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self)
        return;
    const auto children = Children();
    const int count = static_cast<int>(children.size());
    const Vec2 space = self->Size() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
    const Fit fit = FitIn(space, count);
    if (count == 0)
        return;
    const Vec2 cell = cellSize * fit.scale;
    const float gap = spacing * fit.scale;
    const float blockHeight = static_cast<float>(fit.rows) * cell.y + static_cast<float>(fit.rows - 1) * gap;
    for (int row = 0; row < fit.rows; ++row) {
        // Each row aligns on its own, so a short last row sits under the middle of a centred one.
        const int first = row * fit.columns;
        // Five cells in three columns give rows of three and two.
        const int inRow = std::min(fit.columns, count - first);
        const float rowWidth = static_cast<float>(inRow) * cell.x + static_cast<float>(inRow - 1) * gap;
        const Vec2 offset = AlignmentOffset(space, {rowWidth, blockHeight});
        const float y = padding.top + offset.y + static_cast<float>(row) * (cell.y + gap);
        for (int i = 0; i < inRow; ++i) {
            const float x = padding.left + offset.x + static_cast<float>(i) * (cell.x + gap);
            Put(*children[static_cast<std::size_t>(first) + static_cast<std::size_t>(i)], {x, y}, fit.scale);
        }
    }
}

} // namespace sb
