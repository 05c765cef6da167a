#pragma once

#include "engine/ui/LayoutGroup.h"

namespace sb {

class RectTransform;

// Cells of one size in a row that always fits its rectangle: at their preferred size while they fit,
// else wrapped onto up to `maxRows` rows and shrunk together (spacing with them), never overflowing.
// A row of section marks or health units keeps to its place however many there are.
class UIFitRow : public LayoutGroup {
    SB_OBJECT(UIFitRow, LayoutGroup)
public:
    Vec2 cellSize{34, 22};
    float spacing = 6;
    std::int32_t maxRows = 1;

    void Reflect(Reflector& r) override;
    void Arrange() override;
    Vec2 Preferred() override;

    // How `count` cells lie in a space: rows, columns and the scale of the cells (at most 1).
    struct Fit {
        int rows = 1, columns = 0;
        float scale = 1;
    };
    Fit FitIn(Vec2 space, int count) const;

private:
    void Put(RectTransform& child, Vec2 topLeft, float scale) const;
};

} // namespace sb
