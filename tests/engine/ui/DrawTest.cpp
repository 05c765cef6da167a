// The draw list: batching, stencil masks, rectangle clipping, group opacity, image meshes, animated
// properties and layout groups.
#include "engine/anim/AnimationBindings.h"
#include "engine/backends/null/HeadlessRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/UiFixture.h"

#include <cmath>

namespace sb::testing {
namespace {

using DrawTest = UiFixture;

// Sums the areas of a mesh whose vertices come in threes, one triangle each, without indices. The
// absolute value makes winding irrelevant, but overlapping triangles count twice, so a matching
// total also speaks against overlaps. For (0,0), (2,0), (0,2) the cross product is 4 and the area
// 2. An empty mesh gives 0.
float Area(const UiMesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        const Vec2 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position,
                   c = mesh.vertices[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(DrawTest, AWholeScreenOfImagesAndTextIsOneDrawCall) {
    for (int i = 0; i < 40; ++i) {
        // Boxes and labels alternate, so a batch that broke between image and text would give
        // about eighty draws instead of one.
        Box(canvas, "Row", {270, 20.0f + 22 * i}, {500, 20}, {0.2f, 0.3f, 0.4f, 1});
        SceneObject* t = scene->CreateObject("Text", canvas);
        Rect(t, {0, 0}, {0, 0}, {270, 20.0f + 22 * i}, {480, 20});
        t->AddComponent<TextLabel>()->SetText("Level " + std::to_string(i));
    }
    CanvasDrawList list;
    System().BuildDrawList(list);
    EXPECT_EQ(list.draws.size(), 1u) << "plain images share the glyph atlas's white patch";
    // A textured image in the middle breaks the batch, and only there.
    auto texture = Texture::Create(4, 4);
    Box(canvas, "Picture", {100, 100}, {50, 50})->SetTexture(texture);
    SceneObject* after = scene->CreateObject("After", canvas);
    Rect(after, {0, 0}, {0, 0}, {10, 10}, {10, 10});
    after->AddComponent<Image>();
    // The same list is passed again; a build replaces its contents, or the count below would be
    // four.
    System().BuildDrawList(list);
    // The earlier batch, the picture, then the image created after it. That last one shares the
    // first batch's texture but cannot join it without losing its place in the drawing order.
    ASSERT_EQ(list.draws.size(), 3u);
    EXPECT_EQ(list.draws[1].texture, texture.get());

    // The headless renderer counts the interface's draws.
    auto headless = std::make_shared<HeadlessBackend>();
    scene->System<RenderSystem>().SetBackend(headless);
    Step();
    EXPECT_EQ(headless->LastStats().canvasDrawCalls, 3);
    EXPECT_EQ(headless->LastStats().drawCalls, 3) << "no camera: the interface alone";
}

// Draws under a mask are bracketed by two that change the stencil: one raises it over the mask's
// shape before the children, one lowers it again after them. The five draws differ in stencil
// state, so none of them may merge.
TEST_F(DrawTest, MasksWriteTheStencilAroundTheirChildren) {
    Image* view = Box(canvas, "View", {270, 480}, {200, 200});
    view->Owner().AddComponent<Mask>()->showMaskGraphic = false;
    Box(&view->Owner(), "Child", {100, 100}, {300, 300}, {1, 0, 0, 1});
    Box<InvertedMaskImage>(&view->Owner(), "Outside", {100, 100}, {400, 400}, {0, 0, 1, 1});
    Box(canvas, "After", {50, 50}, {20, 20});
    CanvasDrawList list;
    System().BuildDrawList(list);
    ASSERT_EQ(list.draws.size(), 5u);
    const CanvasDraw &push = list.draws[0], &child = list.draws[1], &inverted = list.draws[2],
                     &pop = list.draws[3], &after = list.draws[4];
    EXPECT_EQ(push.stencilWrite, StencilWrite::INCREMENT);
    EXPECT_FALSE(push.colorWrite) << "showMaskGraphic off";
    EXPECT_EQ(child.stencilCompare, 3);
    // The reference is the nesting depth, 1 inside a single mask.
    EXPECT_EQ(child.stencilRef, 1);
    EXPECT_EQ(inverted.stencilCompare, 6) << "_StencilComp 6: everywhere but inside the mask";
    // Undoing the increment leaves the stencil as it was, so siblings drawn later are not affected
    // by the mask.
    EXPECT_EQ(pop.stencilWrite, StencilWrite::DECREMENT);
    EXPECT_EQ(after.stencilCompare, 0) << "after the mask, no stencil test";
    // The comparison is also readable from the image's material, not only from the finished draw.
    EXPECT_EQ(
        view->Owner().GetComponentInChildren<InvertedMaskImage>()->GetMaterial()->GetInt("_StencilComp"), 6);
}

// A rectangle mask trims the vertices themselves, so it needs no stencil and no draws of its own:
// the view and its child stay in one batch.
TEST_F(DrawTest, RectangleMasksClipOnTheCpuAndGroupsFadeEverythingBelow) {
    Image* view = Box(canvas, "View", {100, 100}, {100, 100});
    view->Owner().AddComponent<RectMask>();
    auto* group = view->Owner().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    // 300 units wide inside a view that spans only 50 to 150, so its sides must be cut.
    Box(&view->Owner(), "Wide", {50, 50}, {300, 40});
    CanvasDrawList list;
    System().BuildDrawList(list);
    ASSERT_EQ(list.draws.size(), 1u);
    for (const CanvasVertex& v : list.vertices) {
        EXPECT_GE(v.position.x, 50 - 1e-3f);
        EXPECT_LE(v.position.x, 150 + 1e-3f);
        // Alpha sits in the top byte: 0.5 times 255 is 127.5, rounded to 128. The loop also covers
        // the view's own image, so a group fades its own object too.
        EXPECT_EQ(v.color >> 24, 128u) << "half the group's opacity";
    }
    // A plain field write is enough; the next build reads the new value.
    group->alpha = 0;
    System().BuildDrawList(list);
    EXPECT_TRUE(list.draws.empty()) << "an invisible group draws nothing";
}

TEST_F(DrawTest, ImagesFillSliceAndKeepTheirAspect) {
    // The full rectangle covers 200 by 100, or 20000 square units, and each expected area below is
    // that times the fill amount.
    Image* image = Box(canvas, "Gauge", {270, 480}, {200, 100});
    image->imageType = ImageType::FILLED;
    struct Case {
        FillMethod method;
        int origin;
        float amount, area;
    };
    // A quarter of a radial fill is 5000 here because 90 degrees sweep exactly one quadrant of 100
    // by 50.
    const Case cases[] = {{FillMethod::HORIZONTAL, 0, 0.25f, 5000}, {FillMethod::VERTICAL, 1, 0.5f, 10000},
                          {FillMethod::RADIAL_360, 0, 0.25f, 5000}, {FillMethod::RADIAL_360, 2, 0.5f, 10000},
                          {FillMethod::RADIAL_360, 3, 1.0f, 20000}, {FillMethod::RADIAL_360, 1, 0.0f, 0}};
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        // Moves the field away from the wanted value first, so that SetFillAmount is given a real
        // change in every case, including the amount 0.
        image->fillAmount = c.amount == 0 ? 0.5f : 0;
        image->SetFillAmount(c.amount);
        EXPECT_NEAR(Area(image->Mesh()), c.area, 1) << static_cast<int>(c.method) << " " << c.amount;
    }

    auto texture = Texture::Create(64, 32);
    image->SetTexture(texture);
    image->imageType = ImageType::SLICED;
    image->border = {8, 8, 8, 8};
    // The type and the border are written straight to fields, so the mesh has to be marked for
    // rebuilding by hand.
    image->SetVerticesDirty();
    const UiMesh& sliced = image->Mesh();
    // Nine patches of two triangles, three vertices each: 54.
    EXPECT_EQ(sliced.vertices.size(), 9u * 6);
    EXPECT_NEAR(Area(sliced), 20000, 1);
    // Finds the first column of vertices to the right of the outer edge. The mesh is centred on
    // its origin, so that edge lies at -100 and a border of 8 puts the column at -92.
    float left = 1e9f;
    for (const UiVertex& v : sliced.vertices)
        if (v.position.x > -100 + 1e-3f)
            left = std::min(left, v.position.x);
    EXPECT_NEAR(left, -92, 1e-3f) << "the border stays 8 units wide";

    image->imageType = ImageType::SIMPLE;
    image->preserveAspect = true;
    image->SetTexture(Texture::Create(10, 10));
    // The largest square that fits into 200 by 100 has sides of 100.
    EXPECT_NEAR(Area(image->Mesh()), 100 * 100, 1) << "a square picture stays square";
}

TEST_F(DrawTest, AnimationsDriveInterfaceProperties) {
    Image* image = Box(canvas, "Badge", {100, 100}, {50, 50});
    image->imageType = ImageType::FILLED;
    auto* group = image->Owner().AddComponent<CanvasGroup>();
    auto* rect = image->Owner().GetComponent<RectTransform>();
    struct Case {
        // Properties with fewer channels leave the rest at zero; the loop below compares only as
        // many as the property has.
        Object* target;
        const char* property;
        float values[4];
    };
    const Case cases[] = {{rect, "anchoredPosition", {30, 40}},
                          {rect, "sizeDelta", {10, 20}},
                          {image, "color", {1, 0, 0, 0.5f}},
                          {image, "fillAmount", {0.25f}},
                          {group, "color", {1, 1, 1, 0.3f}}};
    for (const Case& c : cases) {
        std::string base;
        int channel = 0;
        ASSERT_TRUE(AnimationBindings::ParseProperty(c.property, base, channel));
        // The lookup needs the target's runtime type, since the cases hold their targets as plain
        // Object pointers.
        const AnimatedProperty* p = AnimationBindings::Find(c.target->GetType(), base);
        ASSERT_NE(p, nullptr) << c.property;
        PropertyMemo memo;
        p->set(*c.target, c.values, memo);
        float back[4] = {0, 0, 0, 0};
        p->get(*c.target, back, memo);
        for (int i = 0; i < p->channels; ++i)
            EXPECT_FLOAT_EQ(back[i], c.values[i]) << c.property;
    }
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(30, 40));
    // The earlier cases left a size of 10 by 20 and a fill of 0.25, so the mesh covers 50.
    EXPECT_NEAR(Area(image->Mesh()), 0.25f * 200, 1e-3f) << "the mesh follows the animated size and fill";
    std::string base;
    int channel = 0;
    AnimationBindings::ParseProperty("alpha", base, channel);
    EXPECT_NE(AnimationBindings::Find(CanvasGroup::StaticType(), base), nullptr)
        << "\"alpha\" reaches a group";
    // Written by the group's colour case above, whose fourth channel is the opacity.
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
}

TEST_F(DrawTest, LayoutGroupsPlaceChildrenAndFittersSizeToThem) {
    SceneObject* column = scene->CreateObject("Column", canvas);
    // The pivot at the top left keeps that corner in place while the fitter changes the height.
    RectTransform* crt = Rect(column, {0, 1}, {0, 1}, {0, 0}, {200, 10}, {0, 1});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {5, 5, 20, 20};
    auto* fitter = column->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PREFERRED_SIZE;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        SceneObject* row = scene->CreateObject("Row", column);
        // Heights of 30, 40 and 50, all different, so a mixed-up row would shift the positions
        // checked below.
        rows.push_back(Rect(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30.0f + 10 * i}));
        row->AddComponent<Image>();
    }
    SceneObject* hidden = scene->CreateObject("Hidden", column);
    Rect(hidden, {0, 0}, {0, 0}, {0, 0}, {100, 500});
    hidden->SetActive(false);
    System().UpdateLayout();
    // Padding, three rows and two gaps add up to 180. The hidden child, 500 high, would be plain
    // to see if it were counted.
    EXPECT_NEAR(crt->Size().y, 20 + 30 + 10 + 40 + 10 + 50 + 20, 1e-3f) << "inactive children take no room";
    // Corner 1 is the top left and corner 0 the bottom left.
    const float top = crt->WorldCorners()[1].y;
    EXPECT_NEAR(rows[0]->WorldCorners()[1].y, top - 20, 1e-3f);
    EXPECT_NEAR(rows[1]->WorldCorners()[1].y, top - 20 - 30 - 10, 1e-3f);
    EXPECT_NEAR(rows[2]->WorldCorners()[0].x, 5, 1e-3f);

    SceneObject* grid = scene->CreateObject("Grid", canvas);
    Rect(grid, {0, 0}, {0, 0}, {270, 480}, {330, 400});
    auto* cells = grid->AddComponent<GridLayoutGroup>();
    // Three cells and two gaps take 320 of the 330 units; a fourth would need 430.
    cells->cellSize = {100, 50};
    cells->spacing = {10, 10};
    std::vector<RectTransform*> items;
    // Created at 1 by 1, so the size checked below can only come from the grid.
    for (int i = 0; i < 7; ++i)
        items.push_back(Rect(scene->CreateObject("Cell", grid), {0, 0}, {0, 0}, {0, 0}, {1, 1}));
    System().UpdateLayout();
    EXPECT_EQ(items[6]->Size(), Vec2(100, 50));
    const auto first = items[0]->WorldCorners(), fourth = items[3]->WorldCorners(),
               third = items[2]->WorldCorners();
    // The fourth cell opens the second row, one cell and one gap lower: 50 plus 10.
    EXPECT_NEAR(fourth[1].y, first[1].y - 60, 1e-3f) << "three to a row in 330 units";
    // Two steps of 100 plus 10 to the right of the first cell.
    EXPECT_NEAR(third[0].x, first[0].x + 220, 1e-3f);
}

// One column goes through a chain of changes with a layout pass after each. Every step starts from
// the height the last one left, so the order of the blocks matters.
TEST_F(DrawTest, LayoutFollowsTheHierarchyAsItChangesBetweenPasses) {
    // After a first pass, each change below must reach the next one: the layout does not keep to the
    // tree it saw first.
    SceneObject* column = scene->CreateObject("Column", canvas);
    RectTransform* crt = Rect(column, {0, 1}, {0, 1}, {0, 0}, {200, 10}, {0, 1});
    column->AddComponent<VerticalLayoutGroup>();
    SceneObject* row = scene->CreateObject("Row", column);
    Rect(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30});
    SceneObject* hidden = scene->CreateObject("Hidden", column);
    Rect(hidden, {0, 0}, {0, 0}, {0, 0}, {100, 40});
    hidden->SetActive(false);
    System().UpdateLayout();
    EXPECT_NEAR(crt->Size().y, 10, 1e-3f) << "no fitter yet";

    auto* fitter = column->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PREFERRED_SIZE;
    System().UpdateLayout();
    EXPECT_NEAR(crt->Size().y, 30, 1e-3f) << "a fitter added";

    hidden->SetActive(true);
    System().UpdateLayout();
    EXPECT_NEAR(crt->Size().y, 70, 1e-3f) << "a child shown";

    fitter->SetEnabled(false);
    hidden->SetActive(false);
    System().UpdateLayout();
    // The only row showing is 30 high, but with the fitter off nothing resizes the column, so it
    // keeps its last height.
    EXPECT_NEAR(crt->Size().y, 70, 1e-3f) << "a fitter switched off";
    fitter->SetEnabled(true);
    System().UpdateLayout();
    EXPECT_NEAR(crt->Size().y, 30, 1e-3f) << "and on again";

    SceneObject* other = scene->CreateObject("Other", canvas);
    Rect(other, {0, 1}, {0, 1}, {0, 0}, {200, 10}, {0, 1});
    other->AddComponent<VerticalLayoutGroup>();
    auto* otherFitter = other->AddComponent<ContentSizeFitter>();
    otherFitter->verticalFit = FitMode::PREFERRED_SIZE;
    // A pass before the move makes sure that both columns have been laid out with their old
    // children.
    System().UpdateLayout();
    row->SetParent(other, false);
    System().UpdateLayout();
    // The only child left is inactive, so the preferred height is zero.
    EXPECT_NEAR(crt->Size().y, 0, 1e-3f) << "a child moved away";
    EXPECT_NEAR(other->GetComponent<RectTransform>()->Size().y, 30, 1e-3f) << "to another group";

    DestroyImmediate(fitter);
    hidden->SetActive(true);
    System().UpdateLayout();
    // The child shown again is 40 high; the height stays at 0 because the fitter that would have
    // followed it is gone.
    EXPECT_NEAR(crt->Size().y, 0, 1e-3f) << "a fitter destroyed";
}

} // namespace
} // namespace sb::testing
