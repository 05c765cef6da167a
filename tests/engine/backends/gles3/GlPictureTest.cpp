// Pictures drawn offscreen with OpenGL ES 3 and read back into textures.
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include "tests/engine/backends/gles3/OffscreenGlTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace sb {
namespace {

// Pictures keep their alpha: a transparent background must read transparent.
constexpr float PictureEps = 1.5f / 255.0f;

class GlPictureTest : public OffscreenGlTest {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (HasFatalFailure())
            return;
        SceneObject* c = scene.CreateObject("PictureCamera");
        c->SetPosition({0, 0, -5});
        camera = c->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SOLID_COLOR;
        camera->fieldOfView = 30;
        // Kept out of the screen's frames: it draws only when asked for a picture.
        camera->SetEnabled(false);
        auto red = std::make_shared<Material>();
        red->shader = "Unlit";
        red->color = {1, 0, 0, 1};
        auto* cube = scene.CreateObject("Cube")->AddComponent<MeshRenderer>();
        cube->SetMesh(Mesh::Primitive(PrimitiveType::CUBE));
        cube->SetSharedMaterial(red);
        // Turned in the picture's plane: slanted edges, and still as wide as tall through its middle.
        cube->Owner().SetEulerAngles({0, 0, 30});
        scene.System<RenderSystem>().SetBackend(backend);
    }
    Camera* camera = nullptr;
};

// A red cube (turned in the picture's plane) before the camera fills the middle of the picture; the corners
// show the background, its alpha kept; the picture has the size asked whatever the screen's shape.
TEST_F(GlPictureTest, ARedCubeFillsTheMiddleAndTheBackgroundTheCorners) {
    struct Case {
        int width, height;
        Color background;
        int supersample;
    };
    const Case cases[] = {
        {160, 160, {0, 0, 0, 0}, 1},          // transparent, as thumbnails want
        {200, 100, {0.2f, 0.4f, 0.6f, 1}, 1}, // solid, wider than tall
        {64, 128, {1, 1, 1, 0.5f}, 1},        // half see-through, taller than wide
        {160, 160, {0, 0, 0, 0}, 2},          // drawn at 320 x 320 and averaged down
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        camera->backgroundColor = c.background;
        auto picture = std::make_shared<Texture>();
        ASSERT_TRUE(
            scene.System<RenderSystem>().RenderToTexture(*camera, *picture, c.width, c.height, c.supersample))
            << what;
        ASSERT_EQ(picture->Width(), c.width) << what;
        ASSERT_EQ(picture->Height(), c.height) << what;
        ExpectColorNear(picture->GetPixel(c.width / 2, c.height / 2), {1, 0, 0, 1}, PictureEps,
                        what + " middle", true);
        for (auto [x, y] :
             {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
            ExpectColorNear(picture->GetPixel(x, y), c.background, PictureEps, what + " corner", true);

        // The cube stays square: as many red pixels across the middle row as down the middle column.
        int across = 0, down = 0;
        for (int x = 0; x < c.width; ++x)
            across +=
                picture->GetPixel(x, c.height / 2).r > 0.99f && picture->GetPixel(x, c.height / 2).g < 0.01f;
        for (int y = 0; y < c.height; ++y)
            down +=
                picture->GetPixel(c.width / 2, y).r > 0.99f && picture->GetPixel(c.width / 2, y).g < 0.01f;
        EXPECT_GT(across, 0) << what;
        EXPECT_NEAR(across, down, 2) << what << ": the picture's aspect, not the screen's";

        // Averaged edges are red fading out, never darkened by the black of a transparent background.
        if (c.supersample > 1) {
            int soft = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const Color p = picture->GetPixel(x, y);
                    if (p.a > 0.05f && p.a < 0.95f) {
                        ++soft;
                        EXPECT_GT(p.r, 0.95f) << what << " edge at " << x << ", " << y;
                    }
                }
            EXPECT_GE(soft, 1) << what << ": no soft edge";
        }
    }
}

// A size out of range is refused before anything is drawn, the texture left as it was.
TEST_F(GlPictureTest, APictureOfNoSizeOrTooLargeIsRefused) {
    auto picture = Texture::Create(2, 2, {0, 0, 1, 1});
    RenderSystem& rs = scene.System<RenderSystem>();
    struct Case {
        int width, height, supersample;
    };
    for (const Case c : {Case{0, 16, 1}, Case{16, -1, 1}, Case{Texture::MaxSize + 1, 16, 1},
                         Case{Texture::MaxSize, 16, 2}, Case{std::numeric_limits<int>::max(), 1, 4}}) {
        EXPECT_FALSE(rs.RenderToTexture(*camera, *picture, c.width, c.height, c.supersample)) << c.width;
        EXPECT_EQ(picture->Width(), 2);
    }
}

// Drawing a picture neither counts as the screen's frame nor leaves the screen's framebuffer bound:
// the next frame draws the screen as before.
TEST_F(GlPictureTest, APictureLeavesTheScreensFrameAlone) {
    SceneObject* s = scene.CreateObject("ScreenCamera");
    s->SetPosition({0, 0, -5});
    auto* screen = s->AddComponent<Camera>();
    screen->clearFlags = CameraClear::SOLID_COLOR;
    screen->backgroundColor = {0, 1, 0, 1};
    screen->hiddenLayers = {"Default"};
    scene.Frame(1.0 / 60.0);
    const RenderStats before = backend->LastStats();

    auto picture = std::make_shared<Texture>();
    ASSERT_TRUE(scene.System<RenderSystem>().RenderToTexture(*camera, *picture, 32, 32));
    EXPECT_EQ(backend->LastStats().drawCalls, before.drawCalls);

    scene.Frame(1.0 / 60.0);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadPixels(rgba, w, h));
    ASSERT_EQ(w, Width);
    ASSERT_EQ(h, Height);
    const std::size_t middle = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + w / 2) * 4;
    EXPECT_EQ(rgba[middle], 0);
    EXPECT_EQ(rgba[middle + 1], 255) << "the screen camera's green, the cube hidden from it";
}

} // namespace
} // namespace sb
