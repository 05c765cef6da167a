// A row of cells that fits its rectangle whatever their number: preferred size while they fit, then
// wrapped and shrunk, never out of the rectangle nor on one another.
#include "src/toolkit/utils/UIFitRow.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/UiFixture.h"

#include <string>
#include <vector>

namespace sb::testing {
namespace {

// The edges of an upright box in world units.
struct Span {
    float left, bottom, right, top;
};
// Corners 0 and 2 are opposite ones, lower left and upper right, which describe the box fully only
// while it is not rotated.
Span BoxOf(RectTransform& rt) {
    const auto c = rt.WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

class UIFitRowTest : public UiFixture {
protected:
    // The section row's slots: a 364 x 40 place, cells of 34 x 22 six apart.
    UIFitRow* MakeRow(int count, int maxRows) {
        // Each call overwrites rowRect and cells, so the caller destroys the old row before asking
        // for another.
        SceneObject* o = scene->CreateObject("Row", canvas);
        rowRect = Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {364, 40});
        auto* row = o->AddComponent<UIFitRow>();
        row->cellSize = {34, 22};
        row->spacing = 6;
        row->maxRows = maxRows;
        row->childAlignment = TextAnchor::MIDDLE_CENTER;
        cells.clear();
        for (int i = 0; i < count; ++i)
            cells.push_back(
                Rect(scene->CreateObject("Cell" + std::to_string(i), o), {0, 0}, {0, 0}, {0, 0}, {34, 22}));
        return row;
    }
    RectTransform* rowRect = nullptr;
    std::vector<RectTransform*> cells;
};

TEST_F(UIFitRowTest, EveryCellStaysInsideTheRowAndOffItsNeighbours) {
    struct Case {
        int count, maxRows;
        int rows;
        bool fullSize;
    };
    // At full size n cells take 34n + 6(n - 1): nine need 354 of the 364 and fit, ten need 394 and
    // must shrink. Ten still stay on one row, as two full rows need 22 + 6 + 22 = 50 of the 40 in
    // height and would have to shrink more.
    for (const Case c : {Case{3, 2, 1, true}, Case{9, 2, 1, true}, Case{10, 2, 1, false},
                         Case{60, 2, 2, false}, Case{60, 1, 1, false}, Case{1, 3, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.count) + " cells, " + std::to_string(c.maxRows) + " rows at most");
        UIFitRow* row = MakeRow(c.count, c.maxRows);
        row->Arrange();
        EXPECT_EQ(row->FitIn(rowRect->Size(), c.count).rows, c.rows);
        const Span outer = BoxOf(*rowRect);
        std::vector<Span> boxes;
        for (RectTransform* cell : cells)
            boxes.push_back(BoxOf(*cell));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Span& b = boxes[i];
            EXPECT_GE(b.left, outer.left - 0.01f) << i;
            EXPECT_LE(b.right, outer.right + 0.01f) << i;
            EXPECT_GE(b.bottom, outer.bottom - 0.01f) << i;
            EXPECT_LE(b.top, outer.top + 0.01f) << i;
            EXPECT_NEAR(b.right - b.left, boxes[0].right - boxes[0].left, 0.01f) << "one size for all";
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Span& o = boxes[j];
                // Two boxes are apart once they clear each other on one axis; the 0.01 lets
                // rounded edges touch.
                const bool apart = b.right <= o.left + 0.01f || o.right <= b.left + 0.01f ||
                                   b.top <= o.bottom + 0.01f || o.top <= b.bottom + 0.01f;
                EXPECT_TRUE(apart) << i << " and " << j << " overlap";
            }
        }
        // Compared exactly, so a row that fits must not be scaled even slightly.
        EXPECT_EQ(boxes[0].right - boxes[0].left == 34.0f, c.fullSize) << "shrunk only when they must";
        // Sixty cells on one row are the tight case: 59 gaps of 6 would use 354 of the 364 and
        // leave under 0.2 a cell. The gaps must therefore shrink too; scaled evenly, a cell is
        // about 34 * 364 / 2394 = 5.2 wide.
        EXPECT_GT(boxes[0].right - boxes[0].left, 4.0f) << "still a visible mark";
        scene->DestroyImmediate(&rowRect->Owner());
    }
}

TEST_F(UIFitRowTest, CellsAreCentredAndNothingIsGrownPastItsSize) {
    UIFitRow* row = MakeRow(2, 2);
    row->Arrange();
    const Span outer = BoxOf(*rowRect);
    const Span a = BoxOf(*cells[0]), b = BoxOf(*cells[1]);
    // Two cells and their gap take 34 + 6 + 34 = 74, leaving 145 on either side.
    EXPECT_FLOAT_EQ(a.left - outer.left, outer.right - b.right) << "centred";
    EXPECT_FLOAT_EQ(b.left - a.right, 6.0f);
    EXPECT_FLOAT_EQ(a.top - a.bottom, 22.0f);
    cells[1]->Owner().SetActive(false);
    // Arranged again by hand, so the remaining cell moves to the middle within the test.
    row->Arrange();
    const Span alone = BoxOf(*cells[0]);
    EXPECT_FLOAT_EQ((alone.left + alone.right) / 2, (outer.left + outer.right) / 2)
        << "inactive cells take no place";
}

} // namespace
} // namespace sb::testing
