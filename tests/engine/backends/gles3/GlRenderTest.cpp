// Draws real frames with OpenGL ES 3 offscreen (SDL's offscreen driver on Mesa) and checks pixels.
#include "engine/assets/ContentDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"

#include "tests/engine/backends/gles3/OffscreenGlTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace sb {
namespace {

// A frame read back from the window, four bytes a pixel with the bottom row first.
struct Image {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // (x, y) from the bottom-left, as screen points are.
    Color At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) *
                                      4];
        // Alpha is set to 1 rather than read, and ExpectColorNear compares just red, green and
        // blue, so what the framebuffer holds in alpha has no effect on a test.
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

class GlRenderTest : public OffscreenGlTest {
protected:
    Image Draw(int frames = 1) {
        scene.System<RenderSystem>().SetBackend(backend);
        for (int i = 0; i < frames; ++i)
            scene.Frame(1.0 / 60.0);
        Image img;
        EXPECT_TRUE(window->ReadPixels(img.rgba, img.width, img.height));
        EXPECT_EQ(img.width, Width);
        EXPECT_EQ(img.height, Height);
        return img;
    }
    Camera* AddCamera(const Vec3& at, const Vec3& euler, CameraClear clear, Color background = {0, 0, 0, 1}) {
        SceneObject* o = scene.CreateObject("Camera");
        o->SetPosition(at);
        o->SetEulerAngles(euler);
        auto* cam = o->AddComponent<Camera>();
        cam->clearFlags = clear;
        cam->backgroundColor = background;
        return cam;
    }
};

// The scenery the main scene shows: sky at the top, ground low in the middle, the boxes between.
TEST_F(GlRenderTest, TheLaneShowsSkyAtTheTopAndGroundLowInTheMiddle) {
    ContentDatabase db(SB_CONTENT_DIR);
    RegisterRenderLoaders(db);
    std::string error;
    auto lane = db.LoadTemplate("templates/scenery/lane", error);
    ASSERT_TRUE(lane) << error;
    SceneObject* copy = scene.Instantiate(*lane);
    // The ground's diffuse and ambient alone, checked below against their sum: no highlight, no rim.
    auto flat = Material::Copy(*copy->Find("Ground")->GetComponent<MeshRenderer>()->SharedMaterial());
    flat->SetFloat("_Specular", 0);
    flat->SetFloat("_Rim", 0);
    copy->Find("Ground")->GetComponent<MeshRenderer>()->SetSharedMaterial(flat);
    const Image img = Draw(2);

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4 * 97)
        colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 20u) << "the frame is not one flat colour";

    Camera* cam = Camera::Main(scene);
    ASSERT_NE(cam, nullptr);
    auto* settings = RenderSettings::Find(scene);
    ASSERT_NE(settings, nullptr);
    const Material& sky = *settings->skyMaterial;
    for (int y : {Height - 2, Height - 200}) {
        const Vec3 dir = cam->ScreenPointToRay({Width / 2.0f + 0.5f, y + 0.5f}).direction;
        ExpectColorNear(img.At(Width / 2, y), EvaluateSky(sky, dir), 3 / 255.0f, "sky");
    }

    // Ground: its colour lit by the ambient light and the sun falling on an upward face.
    const auto* light = scene.System<RenderSystem>().ActiveLight();
    ASSERT_NE(light, nullptr);
    const Material& ground = *scene.Find("Lane/Ground")->GetComponent<MeshRenderer>()->SharedMaterial();
    const float nDotL = std::max(0.0f, glm::dot(Vec3(0, 1, 0), -glm::normalize(light->Direction())));
    auto lit = [&](float c, float ambient, float sun) {
        return math::Clamp01(c * (ambient + sun * light->intensity * nDotL));
    };
    const Color g = ground.GetMainColor(), a = settings->ambientColor, s = light->color;
    const Color expected{lit(g.r, a.r, s.r), lit(g.g, a.g, s.g), lit(g.b, a.b, s.b), 1};
    ExpectColorNear(img.At(Width / 2, 120), expected, 3 / 255.0f, "ground");

    // The middle box of the stack shows its own colour.
    SceneObject* box = scene.Find("Lane/Boxes/Box2");
    ASSERT_NE(box, nullptr);
    const Vec3 p = cam->WorldToScreenPoint(box->Position());
    const Color boxColour = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(boxColour.b, boxColour.r + 0.1f);
    EXPECT_GT(boxColour.b, boxColour.g + 0.1f);

    // What the device drew is what the frame asked for.
    EXPECT_EQ(backend->LastStats().drawCalls, scene.System<RenderSystem>().LastStats().drawCalls);
    EXPECT_EQ(backend->LastStats().triangles, scene.System<RenderSystem>().LastStats().triangles);
    EXPECT_GT(backend->LastStats().shadowDrawCalls, 0);
}

TEST_F(GlRenderTest, ACameraClearsToItsSolidColour) {
    AddCamera({0, 0, -5}, {0, 0, 0}, CameraClear::SOLID_COLOR, {0.2f, 0.4f, 0.6f, 1});
    const Image img = Draw();
    // Nine points, from corner to corner through the centre, catch a clear that covers only part
    // of the target.
    for (int y : {0, Height / 2, Height - 1})
        for (int x : {0, Width / 2, Width - 1})
            ExpectColorNear(img.At(x, y), {0.2f, 0.4f, 0.6f, 1}, 1 / 255.0f, "background");
}

// An unlit box covers its own pixels in its own colour; one behind it is hidden.
TEST_F(GlRenderTest, NearerOpaqueObjectsHideFartherOnes) {
    AddCamera({0, 0, -5}, {0, 0, 0}, CameraClear::SOLID_COLOR);
    auto near = std::make_shared<Material>();
    near->shader = "Unlit";
    near->color = {1, 0, 0, 1};
    // A copy, so that turning this one green leaves the near material red.
    auto far = Material::Copy(*near);
    far->color = {0, 1, 0, 1};
    // The camera stands at z -5 and looks towards positive z, which makes the box at 0 the nearer
    // and the one at 3 hidden behind it.
    for (auto [z, m] : {std::pair{3.0f, far}, std::pair{0.0f, near}}) {
        auto* r = scene.CreateObject("Box")->AddComponent<MeshRenderer>();
        r->Owner().SetPosition({0, 0, z});
        r->SetMesh(Mesh::Primitive(PrimitiveType::CUBE));
        r->SetSharedMaterial(m);
    }
    const Image img = Draw();
    ExpectColorNear(img.At(Width / 2, Height / 2), {1, 0, 0, 1}, 1 / 255.0f, "near box");
    ExpectColorNear(img.At(5, 5), {0, 0, 0, 1}, 1 / 255.0f, "background");
}

TEST_F(GlRenderTest, TransparentAndAdditiveDrawsBlendWithWhatIsBehind) {
    AddCamera({0, 0, -5}, {0, 0, 0}, CameraClear::SOLID_COLOR, {0, 0, 1, 1});
    auto glass = std::make_shared<Material>();
    glass->shader = "Unlit/Transparent";
    // Half of this red over the blue background gives (0.5, 0, 0.5).
    glass->color = {1, 0, 0, 0.5f};
    auto* quad = scene.CreateObject("Glass")->AddComponent<MeshRenderer>();
    quad->Owner().SetPosition({-0.6f, 0, 0});
    quad->SetMesh(Mesh::Primitive(PrimitiveType::QUAD));
    quad->SetSharedMaterial(glass);

    auto glow = std::make_shared<Material>();
    glow->shader = "Particles/Additive";
    // Additive drawing keeps what is behind it, so green on blue must come out as (0, 1, 1).
    glow->SetColor("_TintColor", {0, 1, 0, 1});
    glow->SetMainTexture(Texture::Create(4, 4));
    auto* fx = scene.CreateObject("Fx")->AddComponent<ParticleSystem>();
    fx->Owner().SetPosition({0.6f, 0, 0});
    fx->material = AssetRef<Material>(glow, "");
    // With no steady emission, no speed and no spawn shape, the one particle from Emit stays at
    // the object's position, and its pixel can be found by projecting that point.
    fx->rateOverTime = 0;
    fx->startSpeed = {0, 0};
    fx->startSize = {0.5f, 0.5f};
    fx->shape = ParticleShape::NONE;
    fx->Emit(1);

    Camera* cam = Camera::Main(scene);
    const Image img = Draw();
    const Vec3 g = cam->WorldToScreenPoint({-0.6f, 0, 0});
    // 0.5 falls between the byte values 127 and 128, and blending rounds once more, hence a
    // tolerance of two steps.
    ExpectColorNear(img.At(static_cast<int>(g.x), static_cast<int>(g.y)), {0.5f, 0, 0.5f, 1}, 2 / 255.0f,
                    "glass");
    const Vec3 f = cam->WorldToScreenPoint({0.6f, 0, 0});
    ExpectColorNear(img.At(static_cast<int>(f.x), static_cast<int>(f.y)), {0, 1, 1, 1}, 2 / 255.0f, "glow");
}

TEST_F(GlRenderTest, ABoxShadowsTheGroundBelowIt) {
    AddCamera({0, 6, -6}, {45, 0, 0}, CameraClear::SOLID_COLOR);
    auto ground = std::make_shared<Material>();
    // Lit, it stays below the tone curve's shoulder, so light and shade add up plainly.
    ground->color = {0.6f, 0.6f, 0.6f, 1};
    ground->SetFloat("_Specular", 0);
    ground->SetFloat("_Rim", 0);
    auto* plane = scene.CreateObject("Ground")->AddComponent<MeshRenderer>();
    plane->SetMesh(Mesh::Primitive(PrimitiveType::PLANE));
    plane->SetSharedMaterial(ground);
    auto* box = scene.CreateObject("Box")->AddComponent<MeshRenderer>();
    box->Owner().SetPosition({0, 2, 0});
    box->SetMesh(Mesh::Primitive(PrimitiveType::CUBE));
    box->SetSharedMaterial(ground);
    SceneObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({90, 0, 0}); // straight down
    auto* light = sun->AddComponent<DirectionalLight>();
    light->color = {1, 1, 1, 1};
    light->shadowStrength = 1;
    auto* settings = scene.CreateObject("Lighting")->AddComponent<RenderSettings>();
    settings->ambientColor = {0.2f, 0.2f, 0.2f, 1};

    Camera* cam = Camera::Main(scene);
    // Under the box (seen past its near side) and well away from it.
    const Vec3 shaded = cam->WorldToScreenPoint({0, 0, 0.35f});
    const Vec3 open = cam->WorldToScreenPoint({3, 0, 0});
    const Image img = Draw();
    const Color inShadow = img.At(static_cast<int>(shaded.x), static_cast<int>(shaded.y));
    const Color inLight = img.At(static_cast<int>(open.x), static_cast<int>(open.y));
    ExpectColorNear(inLight, {0.72f, 0.72f, 0.72f, 1}, 3 / 255.0f, "lit ground");       // 0.6 x (0.2 + 1)
    ExpectColorNear(inShadow, {0.12f, 0.12f, 0.12f, 1}, 3 / 255.0f, "shadowed ground"); // ambient only

    light->shadows = LightShadows::NONE;
    const Image unshadowed = Draw();
    ExpectColorNear(unshadowed.At(static_cast<int>(shaded.x), static_cast<int>(shaded.y)),
                    {0.72f, 0.72f, 0.72f, 1}, 3 / 255.0f, "no shadows");
}

// Ambient light is a hemisphere: what faces the sky gets the sky's ambient, what faces the ground the
// ground's; a flat ambient when neither is given; the exposure scales all of it.
TEST_F(GlRenderTest, TheAmbientIsAHemisphereScaledByTheExposure) {
    struct Case {
        const char* what;
        bool facesUp;
        Color sky, ground;
        float exposure;
        float expected; // grey level of a 0.5 grey surface, seen straight on
    };
    const Case cases[] = {
        {"up, the sky's", true, {0.8f, 0.8f, 0.8f, 1}, {0.2f, 0.2f, 0.2f, 1}, 1, 0.4f},
        {"down, the ground's", false, {0.8f, 0.8f, 0.8f, 1}, {0.2f, 0.2f, 0.2f, 1}, 1, 0.1f},
        {"flat when unset", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 1, 0.25f},
        {"exposed twice over", false, {0.8f, 0.8f, 0.8f, 1}, {0.2f, 0.2f, 0.2f, 1}, 2, 0.2f},
    };
    auto grey = std::make_shared<Material>();
    grey->color = {0.5f, 0.5f, 0.5f, 1};
    auto* plane = scene.CreateObject("Plane")->AddComponent<MeshRenderer>();
    plane->SetMesh(Mesh::Primitive(PrimitiveType::PLANE));
    plane->SetSharedMaterial(grey);
    auto* settings = scene.CreateObject("Lighting")->AddComponent<RenderSettings>();
    settings->ambientColor = {0.5f, 0.5f, 0.5f, 1};
    Camera* cam = AddCamera({0, 5, 0}, {90, 0, 0}, CameraClear::SOLID_COLOR);
    for (const Case& c : cases) {
        plane->Owner().SetEulerAngles({c.facesUp ? 0.0f : 180.0f, 0, 0});
        cam->Owner().SetPosition({0, c.facesUp ? 5.0f : -5.0f, 0});
        cam->Owner().SetEulerAngles({c.facesUp ? 90.0f : -90.0f, 0, 0});
        settings->SetHemisphere(c.sky, c.ground);
        settings->SetExposure(c.exposure);
        const Image img = Draw();
        ExpectColorNear(img.At(Width / 2, Height / 2), {c.expected, c.expected, c.expected, 1}, 3 / 255.0f,
                        c.what);
    }
}

// The key light leaves a highlight where it mirrors towards the camera, and the rim lifts a
// silhouette's edge; both go with their material's strengths.
TEST_F(GlRenderTest, AHighlightAndARimGoWithTheirStrengths) {
    AddCamera({0, 0, -4}, {0, 0, 0}, CameraClear::SOLID_COLOR);
    SceneObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({0, 0, 0}); // along +Z, from behind the camera: the highlight mid-sphere
    auto* light = sun->AddComponent<DirectionalLight>();
    light->color = {0.5f, 0.5f, 0.5f, 1};
    light->shadows = LightShadows::NONE;
    auto* settings = scene.CreateObject("Lighting")->AddComponent<RenderSettings>();
    settings->ambientColor = {0.2f, 0.2f, 0.2f, 1};
    auto matte = std::make_shared<Material>();
    matte->color = {0.3f, 0.3f, 0.3f, 1};
    matte->SetFloat("_Specular", 0);
    matte->SetFloat("_Rim", 0);
    auto shiny = Material::Copy(*matte);
    shiny->SetFloat("_Specular", 1);
    shiny->SetFloat("_Rim", 1);
    auto* ball = scene.CreateObject("Ball")->AddComponent<MeshRenderer>();
    ball->SetMesh(Mesh::Primitive(PrimitiveType::SPHERE));
    ball->Owner().SetLocalScale({2, 2, 2});

    Camera* cam = Camera::Main(scene);
    const Vec3 middle = cam->WorldToScreenPoint({0, 0, -1});
    // Just inside the silhouette on the right.
    const Vec3 edge = cam->WorldToScreenPoint({0.97f, 0, 0});
    auto at = [](const Image& img, const Vec3& p) {
        return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    ball->SetSharedMaterial(matte);
    const Image plain = Draw();
    ball->SetSharedMaterial(shiny);
    const Image lit = Draw();
    EXPECT_GT(at(lit, middle).r, at(plain, middle).r + 0.2f) << "the highlight";
    EXPECT_GT(at(lit, edge).r, at(plain, edge).r + 0.05f) << "the rim";
}

// Glass cracks as it wears, alike on every face seen: a pane seen from above and to one side shows
// them on its front, its top and its side, and more of each face cracks as the wear rises.
TEST_F(GlRenderTest, GlassCracksOnEveryFaceAndSpreadsAsItWears) {
    SceneObject* camObject = scene.CreateObject("Camera");
    camObject->SetPosition({2.4f, 2.2f, -3.2f});
    camObject->SetRotation(math::LookRotation(glm::normalize(Vec3{0, 0, 0} - camObject->Position())));
    auto* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SOLID_COLOR;
    cam->backgroundColor = {0.1f, 0.15f, 0.2f, 1};
    auto* settings = scene.CreateObject("Lighting")->AddComponent<RenderSettings>();
    settings->ambientColor = {0.6f, 0.6f, 0.6f, 1};
    auto glass = std::make_shared<Material>();
    glass->shader = "Glass";
    glass->color = {0.75f, 0.91f, 1, 0.55f};
    auto* pane = scene.CreateObject("Pane")->AddComponent<MeshRenderer>();
    pane->Owner().SetLocalScale({1.6f, 1.6f, 0.6f});
    pane->SetMesh(Mesh::Primitive(PrimitiveType::CUBE));
    pane->SetSharedMaterial(glass);

    // The middle of each face seen (corners at +-0.35 of the unit box's face), on screen.
    struct Face {
        const char* name;
        Vec3 centre, u, v;
    };
    const Face faces[] = {{"front", {0, 0, -0.5f}, {1, 0, 0}, {0, 1, 0}},
                          {"top", {0, 0.5f, 0}, {1, 0, 0}, {0, 0, 1}},
                          {"side", {0.5f, 0, 0}, {0, 0, 1}, {0, 1, 0}}};
    auto inside = [&](const Face& f, int x, int y) {
        Vec2 q[4];
        for (int i = 0; i < 4; ++i) {
            const Vec3 local =
                f.centre + f.u * ((i == 0 || i == 3) ? -0.35f : 0.35f) + f.v * (i < 2 ? -0.35f : 0.35f);
            const Vec3 s = cam->WorldToScreenPoint(pane->Owner().TransformPoint(local));
            q[i] = {s.x, s.y};
        }
        // Inside the convex quad: on the same side of all four edges.
        int sign = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = q[i], b = q[(i + 1) % 4];
            const float c =
                (b.x - a.x) * (static_cast<float>(y) - a.y) - (b.y - a.y) * (static_cast<float>(x) - a.x);
            const int side = c > 0 ? 1 : -1;
            if (sign != 0 && side != sign)
                return false;
            sign = side;
        }
        return true;
    };
    auto luma = [](const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // Share of each face's middle brighter than the whole pane by a crack's white line.
    auto shares = [&](const Image& clean, const Image& worn) {
        std::vector<float> out;
        for (const Face& f : faces) {
            int all = 0, cracked = 0;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    if (inside(f, x, y)) {
                        ++all;
                        cracked += luma(worn.At(x, y)) > luma(clean.At(x, y)) + 0.12f ? 1 : 0;
                    }
            EXPECT_GT(all, 2000) << f.name << ": the face is seen";
            out.push_back(all ? static_cast<float>(cracked) / static_cast<float>(all) : 0);
        }
        return out;
    };
    glass->SetFloat("_Crack", 0);
    const Image clean = Draw();
    std::vector<float> last(3, 0);
    for (float wear : {1.0f / 6, 0.5f, 1.0f}) {
        glass->SetFloat("_Crack", wear);
        const std::vector<float> now = shares(clean, Draw());
        if (std::getenv("SB_TEST_LOG"))
            std::printf("wear %.2f: front %.3f, top %.3f, side %.3f\n", wear, now[0], now[1], now[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(now[i], last[i]) << faces[i].name << " at wear " << wear << ": cracks only spread";
            if (wear == 1.0f) {
                EXPECT_GT(now[i], 0.04f) << faces[i].name << ": a worn pane is cracked on every face";
            }
        }
        last = now;
    }
}

TEST_F(GlRenderTest, AMissingShaderFolderIsReportedNotFatal) {
    // Construction does not throw for a missing folder: the failure shows through Ready and Error,
    // and the text names the program that was not found. Executing a frame afterwards must still
    // return normally with no draws counted.
    GlBackend broken(std::filesystem::path(SB_CONTENT_DIR) / "no-such-folder");
    EXPECT_FALSE(broken.Ready());
    EXPECT_NE(broken.Error().find("shader program 'lit' not found"), std::string::npos) << broken.Error();
    RenderFrame empty;
    broken.SetTargetSize(Width, Height);
    broken.Execute(empty);
    EXPECT_EQ(broken.LastStats().drawCalls, 0);
}

} // namespace
} // namespace sb
