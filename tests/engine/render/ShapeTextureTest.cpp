// Interface textures drawn from a description: their size, their anti-aliased corners and the border
// that nine-slicing keeps.
#include "engine/render/ShapeTexture.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sb {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<ShapeTexture> Make(ShapeKind kind, Vec2 size, float radius, float blur = 0, float drop = 0) {
    auto t = std::make_shared<ShapeTexture>();
    t->shape = kind;
    t->size = size;
    t->radius = radius;
    t->blur = blur;
    t->shadowDrop = drop;
    std::string error;
    EXPECT_TRUE(t->Generate(error)) << error;
    return t;
}

TEST(ShapeTextureTest, SizeIsTheShapePlusItsShadowMargin) {
    struct Case {
        ShapeKind kind;
        Vec2 size;
        float blur, drop;
        int w, h;
    } cases[] = {
        {ShapeKind::ROUNDED_RECT, {80, 40}, 0, 0, 80, 40},
        {ShapeKind::ROUNDED_RECT, {80, 40}, 6, 4, 92, 56}, // 6 every side, 4 more below
        {ShapeKind::CIRCLE, {50, 30}, 0, 0, 30, 30},       // a circle on the short side
        {ShapeKind::PILL, {120, 48}, 2.5f, 0, 126, 54},    // margins round up
    };
    for (const Case& c : cases) {
        auto t = Make(c.kind, c.size, 12, c.blur, c.drop);
        EXPECT_EQ(t->Width(), c.w) << static_cast<int>(c.kind);
        EXPECT_EQ(t->Height(), c.h) << static_cast<int>(c.kind);
    }
}

TEST(ShapeTextureTest, CornersAreClearAndTheInsideIsSolid) {
    auto t = Make(ShapeKind::ROUNDED_RECT, {64, 48}, 16);
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(t->GetPixel(63, 47).a, 0.0f);
    EXPECT_EQ(t->GetPixel(2, 2).a, 0.0f); // inside the box, outside the rounded corner
    EXPECT_EQ(t->GetPixel(32, 24).a, 1.0f);
    EXPECT_EQ(t->GetPixel(0, 24).a, 1.0f); // the straight edges are solid to the last pixel
    EXPECT_EQ(t->GetPixel(32, 0).a, 1.0f);
    // On the arc itself the edge is soft, neither empty nor solid.
    const float arc = t->GetPixel(4, 4).a; // a quarter pixel outside a 16 px corner
    EXPECT_GT(arc, 0.0f);
    EXPECT_LT(arc, 1.0f);

    auto pill = Make(ShapeKind::PILL, {96, 32}, 0);
    EXPECT_EQ(pill->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(pill->GetPixel(1, 16).a, 1.0f); // the round end's tip
    EXPECT_EQ(pill->GetPixel(48, 0).a, 1.0f);
    auto circle = Make(ShapeKind::CIRCLE, {40, 40}, 0);
    EXPECT_EQ(circle->GetPixel(5, 5).a, 0.0f);
    EXPECT_EQ(circle->GetPixel(20, 20).a, 1.0f);
}

TEST(ShapeTextureTest, GradientOutlineAndShadowColourTheirOwnPixels) {
    auto t = std::make_shared<ShapeTexture>();
    t->size = {40, 100};
    t->radius = 8;
    t->topColor = {1, 1, 1, 1};
    t->bottomColor = {0, 0, 0, 1};
    t->outline = 3;
    t->outlineColor = {1, 0, 0, 1};
    t->blur = 6;
    t->shadowDrop = 6;
    std::string error;
    ASSERT_TRUE(t->Generate(error)) << error;
    // The shape spans x 6..46, y 12..112 (bottom rows first).
    EXPECT_GT(t->GetPixel(26, 100).r, t->GetPixel(26, 25).r); // lighter at the top
    EXPECT_EQ(t->GetPixel(26, 100).r, t->GetPixel(26, 100).g);
    const Color rim = t->GetPixel(7, 60);
    EXPECT_EQ(rim, Color(1, 0, 0, 1));
    // Under the shape, in the drop: the shadow, dark and translucent.
    const Color shade = t->GetPixel(26, 8);
    EXPECT_EQ(shade.r, 0.0f);
    EXPECT_GT(shade.a, 0.1f);
    EXPECT_LT(shade.a, 0.4f);
    EXPECT_EQ(t->GetPixel(0, 117).a, 0.0f); // far corner: nothing
}

TEST(ShapeTextureTest, SliceBorderCoversEverythingThatMustNotStretch) {
    auto t = Make(ShapeKind::ROUNDED_RECT, {100, 96}, 20, 8, 6);
    const Vec4 b = t->SliceBorder(); // left, bottom, right, top
    EXPECT_EQ(b, Vec4(8 + 21, 14 + 21, 8 + 21, 14 + 21));
    // Every column of the middle band is the same, so stretching it changes nothing of the look...
    auto column = [&](int x) {
        std::vector<Color> c;
        for (int y = 0; y < t->Height(); ++y)
            c.push_back(t->GetPixel(x, y));
        return c;
    };
    for (int x = static_cast<int>(b.x); x < t->Width() - static_cast<int>(b.z); ++x)
        EXPECT_EQ(column(x), column(t->Width() / 2)) << x;
    // ... and the kept corner is not: its outer pixels fade out.
    EXPECT_NE(column(static_cast<int>(b.x) - 12), column(t->Width() / 2));
    auto row = [&](int y) {
        std::vector<Color> r;
        for (int x = 0; x < t->Width(); ++x)
            r.push_back(t->GetPixel(x, y));
        return r;
    };
    // Rows of the middle band differ only by the gradient, which is white to white here.
    for (int y = static_cast<int>(b.y); y < t->Height() - static_cast<int>(b.w); ++y)
        EXPECT_EQ(row(y), row(t->Height() / 2)) << y;
}

TEST(ShapeTextureTest, ContentDescribesItAndBadDescriptionsFailTheLoad) {
    RegisterRenderTypes();
    const fs::path root = fs::temp_directory_path() / ("sb-shape-texture-" + std::to_string(::getpid()));
    fs::create_directories(root / "textures");
    std::ofstream(root / "textures/button.json")
        << R"({"type": "ShapeTexture", "shape": "PILL", "size": [120, 60], "blur": 4, "shadowDrop": 2})";
    std::ofstream(root / "textures/bad.json") << R"({"type": "ShapeTexture", "size": [0, 60]})";
    std::ofstream(root / "textures/huge_shadow.json") << R"({"type": "ShapeTexture", "blur": 100000})";
    std::ofstream(root / "textures/negative.json") << R"({"type": "ShapeTexture", "radius": -1})";
    {
        ContentDatabase db(root);
        RegisterRenderLoaders(db);
        std::string error;
        auto asset = db.LoadAsset("textures/button", typeid(Texture), &Texture::StaticType(), error);
        auto t = std::dynamic_pointer_cast<Texture>(asset);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->Width(), 128);
        EXPECT_EQ(t->Height(), 70);
        EXPECT_EQ(t->wrapMode, TextureWrap::CLAMP);
        EXPECT_GT(t->SliceBorder().x, 30.0f);
        EXPECT_FALSE(db.LoadAsset("textures/bad", typeid(Texture), &Texture::StaticType(), error));
        EXPECT_NE(error.find("each side must be 1 to 1024"), std::string::npos) << error;
        EXPECT_FALSE(db.LoadAsset("textures/huge_shadow", typeid(Texture), &Texture::StaticType(), error));
        EXPECT_NE(error.find("at most 256 pixels"), std::string::npos) << error;
        EXPECT_FALSE(db.LoadAsset("textures/negative", typeid(Texture), &Texture::StaticType(), error));
        EXPECT_NE(error.find("must be 0 or more"), std::string::npos) << error;
    }
    fs::remove_all(root);
}

} // namespace
} // namespace sb
