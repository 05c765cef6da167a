// Rectangles: anchors, pivots and sizes against parent sizes; screen scaling; lazy recomputation.
#include "tests/support/UiFixture.h"

#include <cmath>

namespace sb::testing {
namespace {

using LayoutTest = UiFixture;

// The size is the anchors' span in the parent plus the given size, and the position offsets the
// pivot from its matching point between the anchors. In the last case the anchors lie at x = 75
// and 225, so the width is 150 + 0. With the pivot on the left edge and an offset of 5, the
// rectangle runs from 80 to 230.
TEST_F(LayoutTest, AnchorsPivotsAndParentSizesPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 parentSize, anchorMin, anchorMax, pivot, position, size;
        Vec2 wantMin, wantMax; // in the parent's space, from its bottom-left corner
    };
    const Case cases[] = {
        {"centred point anchor",
         {400, 200},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {150, 75},
         {250, 125}},
        {"top-left corner, pivot top-left",
         {400, 200},
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {100, 50},
         {10, 130},
         {110, 180}},
        {"bottom-right, pivot centre",
         {400, 200},
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-60, 40},
         {100, 50},
         {290, 15},
         {390, 65}},
        {"stretched with margins",
         {400, 200},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10},
         {380, 190}},
        {"stretched across, fixed height",
         {300, 600},
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -30},
         {0, 80},
         {0, 490},
         {300, 570}},
        {"half span from anchors",
         {300, 600},
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0, 0},
         {5, 0},
         {0, 100},
         {80, 300},
         {230, 400}},
    };
    for (const Case& c : cases) {
        SceneObject* parent = scene->CreateObject("Parent", canvas);
        // Placing the parent at half its own size puts its bottom-left corner on the canvas's, so
        // world corners can be compared directly with values in the parent's space.
        Rect(parent, {0, 0}, {0, 0}, c.parentSize * 0.5f, c.parentSize);
        SceneObject* child = scene->CreateObject("Child", parent);
        RectTransform* rt = Rect(child, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        // Corner 0 is the bottom-left and corner 2 the top-right, which is enough to fix an
        // unrotated rectangle.
        const auto corners = rt->WorldCorners();
        EXPECT_NEAR(corners[0].x, c.wantMin.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[0].y, c.wantMin.y, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].x, c.wantMax.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].y, c.wantMax.y, 1e-3f) << c.what;
        // Takes the child along, so each case starts with an empty canvas.
        DestroyImmediate(parent);
    }
}

TEST_F(LayoutTest, ScaleAndRotationOfTheTransformCompose) {
    SceneObject* o = scene->CreateObject("Box", canvas);
    RectTransform* rt = Rect(o, {0, 0}, {0, 0}, {270, 480}, {100, 40});
    o->SetLocalScale({2, 2, 1});
    auto corners = rt->WorldCorners();
    // Scaling works about the centred pivot: half the width is 50 * 2, so the left edge is 270 -
    // 100 = 170, and the top is 480 + 20 * 2 = 520.
    EXPECT_NEAR(corners[0].x, 170, 1e-3f);
    EXPECT_NEAR(corners[2].y, 520, 1e-3f);
    o->SetLocalScale({1, 1, 1});
    o->SetLocalEulerAngles({0, 0, 90});
    // Turned, the box covers x from 250 to 290 and y from 430 to 530. Unrotated it would cover 220
    // to 320 and 460 to 500, and both answers would be reversed.
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 520})); // the long side now runs up
    EXPECT_FALSE(rt->ContainsScreenPoint({315, 480}));
}

TEST_F(LayoutTest, RecomputesOnlyWhenSomethingChanged) {
    SceneObject* parent = scene->CreateObject("Parent", canvas);
    RectTransform* prt = Rect(parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    SceneObject* child = scene->CreateObject("Child", parent);
    RectTransform* rt = Rect(child, {0, 0}, {1, 0}, {0, 0}, {0, 50}, {0.5f, 0});
    // Taken once the rectangle is set up, as the baseline for the comparisons that follow.
    const std::uint64_t v = rt->Version();
    Step(3);
    EXPECT_EQ(rt->Version(), v) << "nothing changed, nothing recomputed";
    rt->SetAnchoredPosition({0, 0}); // same value
    EXPECT_EQ(rt->Version(), v);
    prt->SetSizeDelta({-100, 0});
    // No step lies between the change and this read, so the child must notice its parent's new
    // size when asked.
    EXPECT_NE(rt->Version(), v) << "a parent's change reaches its children";
    // Both rectangles stretch across their parents, so the child follows the parent's 540 - 100 =
    // 440.
    EXPECT_NEAR(rt->Size().x, 440, 1e-3f);
    Screen::SetSize(1080, 1920);
    // The step gives the canvas a chance to refit to the new screen; its scale becomes 2, and 440
    // units then cover 880 pixels.
    Step();
    EXPECT_NEAR(rt->Size().x, 440, 1e-3f) << "canvas units stay put when the screen doubles";
    EXPECT_NEAR(rt->WorldCorners()[2].x - rt->WorldCorners()[0].x, 880, 1e-2f);
}

// The canvas is designed for 540 x 960. Match 0 takes the width ratio, 1080 / 540 = 2, and match 1
// the height ratio, 2400 / 960 = 2.5. Halfway the expected scale is the geometric mean, the square
// root of 2 * 2.4375 or about 2.21, not the average.
TEST_F(LayoutTest, ScalerMatchesPhonesAndTheDesktopWindow) {
    struct Case {
        int w, h;
        float match, scale;
    };
    const Case cases[] = {
        {540, 960, 0.5f, 1},
        {1080, 1920, 0.5f, 2},
        {1080, 2400, 0, 2},
        {1080, 2400, 1, 2.5f},
        {1080, 2340, 0.5f, std::sqrt(2.0f * 2340 / 960)},
        {1920, 1080, 1, 1.125f},
    };
    auto* c = canvas->GetComponent<Canvas>();
    for (const Case& k : cases) {
        Screen::SetSize(k.w, k.h);
        c->matchWidthOrHeight = k.match;
        // The match value is a plain field, so the scale is refitted explicitly before it is read.
        c->FitToScreen();
        EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-3f) << k.w << "x" << k.h << " match " << k.match;
        const Vec2 size = c->Rect().Size();
        // Whatever the match, canvas size times scale has to cover the screen; half a pixel is
        // allowed for rounding.
        EXPECT_NEAR(size.x * k.scale, static_cast<float>(k.w), 0.5f);
        EXPECT_NEAR(size.y * k.scale, static_cast<float>(k.h), 0.5f);
    }
}

TEST_F(LayoutTest, BadAnchorsAndNegativeSizesAreLoggedAndFallBack) {
    SceneObject* o = scene->CreateObject("Odd", canvas);
    RectTransform* rt = Rect(o, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    rt->SetAnchorMax({1.5f, -0.2f});
    // Each component is clamped separately: 1.5 comes down to 1 and -0.2 goes up to 0.
    EXPECT_EQ(rt->AnchorMax(), Vec2(1, 0));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Anchor max (1.5, -0.2) is outside 0..1; using (1, 0)"));
    // Brings the anchors back to one point. With the clamped maximum the rectangle would span the
    // canvas's 540 units, and -30 would still leave a positive width of 510.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({-30, 20});
    // The negative width alone becomes 0; the height of 20 is kept.
    EXPECT_EQ(rt->Size(), Vec2(0, 20));
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "The rectangle's size (-30, 20) is negative; it lays out as empty"));
}

} // namespace
} // namespace sb::testing
