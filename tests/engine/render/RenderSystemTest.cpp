/*
 * Checks how the render system turns a scene of cameras, meshes, lights, particles and trails into
 * a frame of views, draws and counters. A shared fixture builds a scene with one camera and a
 * headless backend. The tests add objects, run a render, then read the finished frame and its
 * statistics instead of pixels. A draw holds no positions itself: its first and count select a
 * range in the frame's shared instance array, or in its vertex array for dynamic draws, so most
 * checks follow a view to a draw and from there into those arrays.
 */
#include "engine/render/RenderSystem.h"
#include "engine/backends/null/HeadlessRenderBackend.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// Fixture state is built fresh for each test, so objects, materials and backend counters do not
// carry over. Positions in the tests are chosen against the camera placed in SetUp at z = -30 and
// looking down +Z: a larger z is farther away, and an object at z = 8 is 38 units from the eye.
class RenderSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // The screen size is set explicitly so that the visible region does not depend on what an
        // earlier test left behind. At 540 by 960 the view is narrower than it is tall, which
        // limits how far sideways a test object can stand and still be drawn.
        Screen::SetSize(540, 960);
        SceneObject* c = scene.CreateObject("Camera");
        c->SetPosition({0, 0, -30});
        camera = c->AddComponent<Camera>();
        camera->clearFlags = CameraClear::SOLID_COLOR;
        lit = Material::Copy(Material());
        lit->SetName("lit");
        glass = std::make_shared<Material>();
        glass->shader = "Lit/Transparent";
        System().SetBackend(headless);
    }
    // Adds one renderer at the given place and returns it so that a test can adjust it further. A
    // null material falls back to the shared opaque one, so a renderer without a material cannot
    // be made here; a test that needs one must clear the material afterwards. Sharing the same
    // material and primitive mesh between calls is what lets the copies batch.
    MeshRenderer* Box(const Vec3& at, std::shared_ptr<Material> material = nullptr,
                      PrimitiveType mesh = PrimitiveType::CUBE) {
        SceneObject* o = scene.CreateObject("Box");
        o->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Primitive(mesh));
        r->SetSharedMaterial(material ? material : lit);
        return r;
    }
    RenderSystem& System() { return scene.System<RenderSystem>(); }
    std::shared_ptr<HeadlessBackend> headless = std::make_shared<HeadlessBackend>();
    // Renders the scene and returns the first view of the system's last frame. The reference
    // points into that stored frame, so take a new one after rendering again instead of keeping
    // the old. With no view in the frame, at(0) throws, which fails the test at once.
    const RenderView& Render() {
        System().Render();
        return System().LastFrame().views.at(0);
    }

    // The clock is declared before the scene because the scene is constructed with its address.
    // Members are destroyed in reverse order, so the clock also outlives the scene.
    ManualClock clock;
    Scene scene{&clock};
    Camera* camera = nullptr;
    std::shared_ptr<Material> lit, glass;
};

TEST_F(RenderSystemTest, AThousandCopiesOfOneMeshAndMaterialAreOneDraw) {
    // The index is split into digits to fill a 10 by 10 by 10 grid without repeats: i = 273 gives
    // x = 3 - 5 = -2, y = 2 - 5 = -3 and z = 7. The grid lies 30 to 39 units from the camera and
    // fits the view, so culling removes nothing.
    for (int i = 0; i < 1000; ++i)
        Box({static_cast<float>(i % 10) - 5, static_cast<float>(i / 100) - 5,
             static_cast<float>((i / 10) % 10)});
    const RenderView& v = Render();
    ASSERT_EQ(v.draws.size(), 1u);
    EXPECT_EQ(v.draws[0].count, 1000u);
    const RenderStats& s = System().LastStats();
    EXPECT_EQ(s.drawCalls, 1);
    // A cube has 12 triangles, so 1000 instances count as 12000 even though they cost one draw
    // call. The system's own counters and the backend's must agree on both numbers.
    EXPECT_EQ(s.triangles, 12000);
    EXPECT_EQ(s.visibleObjects, 1000);
    EXPECT_EQ(headless->LastStats().drawCalls, 1);
    EXPECT_EQ(headless->LastStats().triangles, 12000);
    EXPECT_EQ(headless->FrameCount(), 1);
}

TEST_F(RenderSystemTest, WithoutABackendNoFrameIsBuiltUnlessAsked) {
    Box({0, 0, 0});
    System().SetBackend(nullptr);
    System().Render();
    EXPECT_TRUE(System().LastFrame().views.empty());
    EXPECT_EQ(System().LastStats().drawCalls, 0);
    RenderFrame frame;
    // Building into a caller's frame works without a backend and fills that frame's own
    // statistics. Nothing is submitted by it, which is why the backend's count below is 1, from
    // the later render alone.
    System().BuildFrame(frame);
    ASSERT_EQ(frame.views.size(), 1u);
    EXPECT_EQ(frame.stats.drawCalls, 1);
    System().SetBackend(headless);
    Render();
    EXPECT_EQ(System().LastStats().drawCalls, 1);
    EXPECT_EQ(headless->FrameCount(), 1);
}

// A picture needs a device: without one (or with the counting backend) the request says so and the
// texture keeps what it had, and no frame is counted for it.
TEST_F(RenderSystemTest, APictureWithoutADeviceIsRefusedAndLeavesTheTextureAlone) {
    Box({0, 0, 0});
    auto target = Texture::Create(4, 4, {0, 1, 0, 1});
    const std::uint64_t version = target->Version();
    // Both refusals are run against the same texture: first no backend at all, then one that only
    // counts. Size, version and pixel are compared each time, so a resize or a partial write
    // before the refusal would show.
    for (bool withHeadless : {false, true}) {
        System().SetBackend(withHeadless ? headless : nullptr);
        EXPECT_FALSE(System().CanRenderToTexture());
        EXPECT_FALSE(System().RenderToTexture(*camera, *target, 160, 160));
        EXPECT_EQ(target->Width(), 4);
        EXPECT_EQ(target->Version(), version);
        EXPECT_EQ(target->GetPixel(0, 0).g, 1.0f);
    }
    EXPECT_EQ(headless->FrameCount(), 0);
}

// One camera's view for a picture takes the picture's shape, not the screen's, and leaves the
// interface out; the camera need not be enabled (it then stays out of the screen's frames).
TEST_F(RenderSystemTest, ACameraFrameForAPictureHasThePicturesShape) {
    Box({0, 0, 0});
    SceneObject* o = scene.CreateObject("PictureCamera");
    o->SetPosition({0, 0, -5});
    auto* pictureCamera = o->AddComponent<Camera>();
    pictureCamera->SetEnabled(false);
    RenderFrame frame;
    // The disabled camera is passed in directly, so its enabled state does not matter here; it
    // matters only when the system picks the cameras for the screen.
    System().BuildCameraFrame(*pictureCamera, 200, 100, frame);
    ASSERT_EQ(frame.views.size(), 1u);
    const RenderView& v = frame.views[0];
    EXPECT_EQ(v.width, 200);
    EXPECT_EQ(v.height, 100);
    // In a perspective matrix [1][1] is the vertical scale and [0][0] is that scale divided by the
    // aspect, so their ratio gives width over height: 200 / 100 = 2. The 540 by 960 screen would
    // give 0.5625.
    EXPECT_FLOAT_EQ(v.projection[1][1] / v.projection[0][0], 2.0f) << "aspect of the picture";
    EXPECT_EQ(v.draws.size(), 1u);
    EXPECT_TRUE(frame.canvas.draws.empty());
    System().Render();
    EXPECT_EQ(System().LastFrame().views.size(), 1u) << "only the enabled camera draws the screen";
}

TEST_F(RenderSystemTest, EachMeshAndMaterialPairIsItsOwnBatch) {
    auto red = Material::Copy(*lit);
    // The three kinds are added interleaved, so five instances per draw shows that batches are
    // formed by mesh and material and not by the order of creation. Each kind also has its own y,
    // which later tells whose matrices a draw refers to.
    for (int i = 0; i < 5; ++i) {
        Box({static_cast<float>(i), 0, 0});
        Box({static_cast<float>(i), 1, 0}, red);
        Box({static_cast<float>(i), 2, 0}, red, PrimitiveType::SPHERE);
    }
    const RenderView& v = Render();
    ASSERT_EQ(v.draws.size(), 3u);
    for (const DrawCommand& d : v.draws)
        EXPECT_EQ(d.count, 5u);
    EXPECT_EQ(
        System().LastStats().triangles,
        5 * (12 + 12 + static_cast<std::int64_t>(Mesh::Primitive(PrimitiveType::SPHERE)->TriangleCount())));
    // The instances of a batch are its renderers' world matrices.
    for (const DrawCommand& d : v.draws) {
        // Works out the expected height from the draw's mesh and material: spheres were placed at
        // y = 2, lit cubes at 0 and red cubes at 1. The matrices are column-major, so model[3] is
        // the translation and model[3][1] its y.
        const float y = d.mesh == Mesh::Primitive(PrimitiveType::SPHERE).get() ? 2.0f
                        : d.material == lit.get()                              ? 0.0f
                                                                               : 1.0f;
        for (std::uint32_t i = 0; i < d.count; ++i)
            EXPECT_EQ(System().LastFrame().instances[d.first + i].model[3][1], y);
    }
}

TEST_F(RenderSystemTest, ObjectsOutsideTheViewAreCulled) {
    Box({0, 0, 0});
    Box({0, 0, -40});  // behind the camera
    Box({500, 0, 0});  // far to the side
    Box({0, 0, 5000}); // beyond the far plane
    Render();
    // Culled objects are counted apart from visible ones, so the four boxes add up as 1 + 3.
    EXPECT_EQ(System().LastStats().visibleObjects, 1);
    EXPECT_EQ(System().LastStats().culledObjects, 3);
}

TEST_F(RenderSystemTest, HiddenLayersAreNotDrawn) {
    Box({0, 0, 0});
    Box({1, 0, 0})->Owner().SetLayer("BG");
    // Layer visibility belongs to the camera and is read at render time: the box itself is left
    // untouched and returns as soon as the layer is switched on again.
    camera->SetLayerVisible("BG", false);
    Render();
    EXPECT_EQ(System().LastStats().visibleObjects, 1);
    camera->SetLayerVisible("BG", true);
    Render();
    EXPECT_EQ(System().LastStats().visibleObjects, 2);
}

TEST_F(RenderSystemTest, OnlyLiveRenderersWithAMeshAndAMaterialAreDrawn) {
    MeshRenderer* a = Box({0, 0, 0});
    MeshRenderer* b = Box({1, 0, 0});
    MeshRenderer* c = Box({2, 0, 0});
    MeshRenderer* d = Box({3, 0, 0});
    Box({4, 0, 0});
    a->SetEnabled(false);
    b->Owner().SetActive(false);
    // The material is cleared on the renderer because passing null to the helper would have chosen
    // the default one.
    c->SetSharedMaterial(std::shared_ptr<Material>());
    DestroyImmediate(&d->Owner());
    Render();
    EXPECT_EQ(System().LastStats().visibleObjects, 1);
    // The count is of registered renderers, not drawable ones. The box without a material still
    // counts, along with the untouched one, while the disabled, inactive and destroyed ones do
    // not. Enabling the first two again brings the drawn total to 3, with the one lacking a
    // material still left out.
    EXPECT_EQ(System().RendererCount(), 2u);
    a->SetEnabled(true);
    b->Owner().SetActive(true);
    Render();
    EXPECT_EQ(System().LastStats().visibleObjects, 3);
}

TEST_F(RenderSystemTest, TransparentObjectsDrawAfterOpaqueOnesFarthestFirst) {
    auto other = Material::Copy(*glass);
    // The boxes are added out of depth order, with the opaque one last, so the expected result
    // cannot come from creation order. The unlike material at z = 5 lies between the two glass
    // boxes, and all three stay separate draws.
    Box({0, 0, 2}, glass);
    Box({0, 0, 8}, glass);
    Box({0, 0, 5}, other);
    Box({0, 0, 0});
    const RenderView& v = Render();
    ASSERT_EQ(v.draws.size(), 4u);
    EXPECT_EQ(v.draws[0].material, lit.get());
    std::vector<float> z;
    // Starts at 1 to skip the opaque draw. Each remaining draw holds one instance, so the z of its
    // first matrix identifies the box.
    for (std::size_t i = 1; i < 4; ++i)
        z.push_back(System().LastFrame().instances[v.draws[i].first].model[3][2]);
    EXPECT_EQ(z, (std::vector<float>{8, 5, 2}));
}

// Neighbours in the back-to-front order that share mesh and material still go out as one draw, in order.
TEST_F(RenderSystemTest, AdjacentTransparentCopiesBatchInTheirOrder) {
    for (float z : {3.0f, 9.0f, 6.0f})
        Box({0, 0, z}, glass);
    const RenderView& v = Render();
    ASSERT_EQ(v.draws.size(), 1u);
    ASSERT_EQ(v.draws[0].count, 3u);
    const auto& inst = System().LastFrame().instances;
    EXPECT_EQ(inst[v.draws[0].first].model[3][2], 9.0f);
    EXPECT_EQ(inst[v.draws[0].first + 1].model[3][2], 6.0f);
    EXPECT_EQ(inst[v.draws[0].first + 2].model[3][2], 3.0f);
}

// See-through things are sorted back to front by slabs of depth: within one, alike copies batch across
// an unlike one between them, still farthest first among themselves; a slab nearer comes after.
TEST_F(RenderSystemTest, AlikeTransparentCopiesInOneSlabOfDepthBatchAcrossOthers) {
    auto other = Material::Copy(*glass);
    // Strict distance order would be glass, other, glass and cost three draws for these three
    // boxes. Treating them as one slab joins the glass pair, so the total of 3 includes the nearer
    // box below.
    Box({0, 0, 3.4f}, glass);
    Box({0, 0, 2.6f}, other);
    Box({0, 0, 2.1f}, glass);
    Box({0, 0, -3.0f}, glass); // a slab nearer the eye
    const RenderView& v = Render();
    ASSERT_EQ(v.draws.size(), 3u);
    const auto& inst = System().LastFrame().instances;
    // The order of the two batches inside the slab is not part of the check, so the glass pair is
    // looked up by material in either place.
    const DrawCommand& alike = v.draws[0].material == glass.get() ? v.draws[0] : v.draws[1];
    ASSERT_EQ(alike.count, 2u);
    EXPECT_EQ(inst[alike.first].model[3][2], 3.4f);
    EXPECT_EQ(inst[alike.first + 1].model[3][2], 2.1f);
    EXPECT_EQ(v.draws[2].material, glass.get());
    EXPECT_EQ(inst[v.draws[2].first].model[3][2], -3.0f) << "the nearer slab last";
}

// The sparks of many hits are one draw when they share a material and a slab of depth.
TEST_F(RenderSystemTest, ParticleSystemsOfOneMaterialInOneSlabAreOneDraw) {
    auto fxMaterial = std::make_shared<Material>();
    fxMaterial->shader = "Particles/Additive";
    // Creates a system holding exactly the given number of particles: the steady emission rate is
    // set to zero and the burst is emitted by hand, which makes the vertex counts predictable.
    auto system = [&](float z, int count) {
        auto* ps = scene.CreateObject("Fx")->AddComponent<ParticleSystem>();
        ps->Owner().SetPosition({0, 0, z});
        ps->material = AssetRef<Material>(fxMaterial, "");
        ps->rateOverTime = 0;
        ps->Emit(count);
    };
    system(2.2f, 3);
    system(3.2f, 4);
    system(10.0f, 5); // farther: a slab of its own
    Box({0, 0, 2.7f}, glass);
    const RenderView& v = Render();
    std::vector<std::uint32_t> dynamic;
    for (const DrawCommand& d : v.draws)
        if (d.kind == DrawKind::DYNAMIC)
            dynamic.push_back(d.count);
    // Dynamic draws count vertices, six per particle. The far system gives 5 * 6 = 30, and the two
    // near ones together (3 + 4) * 6 = 42. The glass box between them in depth does not split the
    // pair and adds the third draw.
    EXPECT_EQ(dynamic, (std::vector<std::uint32_t>{30, 42}))
        << "the far system first, then the near two as one";
    EXPECT_EQ(v.draws.size(), 3u);
    // Twelve particles of two triangles each, plus the 12 triangles of the glass box.
    EXPECT_EQ(System().LastStats().triangles, 2 * 12 + 12);
}

TEST_F(RenderSystemTest, SortingOrderComesBeforeDistanceForTransparentObjects) {
    Box({0, 0, 2}, glass)->sortingOrder = 1;
    Box({0, 0, 8}, glass);
    // A sphere is used so that the two objects with sorting order 1 differ in mesh and stay
    // separate draws. Each position can then be read from the first instance of its own draw.
    Box({0, 0, 5}, glass, PrimitiveType::SPHERE)->sortingOrder = 1;
    const RenderView& v = Render();
    ASSERT_EQ(v.draws.size(), 3u);
    EXPECT_EQ(System().LastFrame().instances[v.draws[0].first].model[3][2], 8.0f);
    EXPECT_EQ(System().LastFrame().instances[v.draws[1].first].model[3][2], 5.0f);
    EXPECT_EQ(System().LastFrame().instances[v.draws[2].first].model[3][2], 2.0f);
}

TEST_F(RenderSystemTest, TheSkyIsDrawnWhenTheSceneHasOne) {
    camera->clearFlags = CameraClear::SKYBOX;
    Render();
    // Asking for a skybox while the scene supplies no sky material falls back to a solid colour
    // clear, and the view reports the mode really used, not the one set on the camera.
    EXPECT_EQ(System().LastFrame().views[0].sky, nullptr);
    EXPECT_EQ(System().LastFrame().views[0].clear, CameraClear::SOLID_COLOR);
    auto* settings = scene.CreateObject("Lighting")->AddComponent<RenderSettings>();
    auto sky = std::make_shared<Material>();
    sky->shader = "Sky";
    settings->SetSkyMaterial(sky);
    settings->SetAmbientColor({0.1f, 0.2f, 0.3f, 1});
    const RenderView& v = Render();
    EXPECT_EQ(v.sky, sky.get());
    EXPECT_EQ(v.ambient, Color(0.1f, 0.2f, 0.3f, 1));
    // The scene has no renderers, so this single call is the sky itself: it counts as a draw call
    // although it is kept apart from the view's draws.
    EXPECT_EQ(System().LastStats().drawCalls, 1);
    EXPECT_EQ(RenderSettings::Find(scene), settings);
}

// A ball small on screen draws its lighter mesh, in the view and in the shadow pass, and one smaller
// still leaves the shadow pass; near the camera it is drawn in full.
TEST_F(RenderSystemTest, SmallBallsDrawTheirLighterMeshAndTheSmallestCastNoShadow) {
    auto low = std::make_shared<Mesh>();
    low->primitive = PrimitiveType::SPHERE;
    low->detail = 0.375f;
    std::string error;
    // The shape and detail are set first because loading builds the geometry from them. The
    // triangle check that follows makes sure the two meshes really differ before the cases rely on
    // it.
    ASSERT_TRUE(low->OnLoaded(error));
    ASSERT_LT(low->TriangleCount(), Mesh::Primitive(PrimitiveType::SPHERE)->TriangleCount() / 4);
    SceneObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<DirectionalLight>();
    struct Case {
        const char* what;
        float distance; // from the camera, which looks down +Z from z = -30
        float shadowMin;
        bool lighter, casts;
    };
    // The sphere's bounding radius is 0.87 (its box's corner) and the camera's scale about 1.73, so
    // it spans 1.5 / distance of the view's height; all of them are within the shadows' reach.
    const Case cases[] = {
        {"near", 5, 0.03f, false, true},
        {"middle", 40, 0.03f, true, true},           // 0.0375 of the view: lighter, still a shadow
        {"far", 55, 0.03f, true, false},             // 0.027 of the view: no shadow
        {"far, with no cut-off", 55, 0, true, true}, // the shadow it would have cast
    };
    MeshRenderer* ball = Box({0, 0, 0}, nullptr, PrimitiveType::SPHERE);
    ball->lodMesh = AssetRef<Mesh>(low, "");
    // With a span of 1.5 / distance, this threshold is crossed at 30 units and the 0.03 shadow
    // limit at 50. At 5 units the ball spans 0.3 and keeps its full mesh; at 40 it has passed only
    // the first limit, at 55 both.
    ball->lodScreenSize = 0.05f;
    for (const Case& c : cases) {
        ball->Owner().SetPosition({0, 0, -30 + c.distance});
        ball->shadowMinScreenSize = c.shadowMin;
        const RenderView& v = Render();
        const Mesh* expected = c.lighter ? low.get() : Mesh::Primitive(PrimitiveType::SPHERE).get();
        ASSERT_EQ(v.draws.size(), 1u) << c.what;
        EXPECT_EQ(v.draws[0].mesh, expected) << c.what;
        // The ball must stay in the view's draws even when it leaves the shadow pass, so the two
        // lists are checked separately.
        ASSERT_EQ(v.shadowDraws.size(), c.casts ? 1u : 0u) << c.what;
        if (c.casts) {
            EXPECT_EQ(v.shadowDraws[0].mesh, expected) << c.what;
        }
    }
}

TEST_F(RenderSystemTest, TheDirectionalLightCastsShadowsOfCasters) {
    Box({0, 0, 0});
    Box({1, 0, 0})->castShadows = false;
    MeshRenderer* ground = Box({0, -1, 0}, nullptr, PrimitiveType::PLANE);
    ground->castShadows = false;
    SceneObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<DirectionalLight>();
    light->color = {1, 0.5f, 0.25f, 1};
    light->intensity = 2;
    const RenderView& v = Render();
    EXPECT_TRUE(v.hasLight);
    // The view carries the colour already multiplied by the intensity: (1, 0.5, 0.25) times 2
    // gives (2, 1, 0.5). Alpha is not scaled and stays 1.
    EXPECT_EQ(v.lightColor, Color(2, 1, 0.5f, 1));
    EXPECT_NEAR(glm::length(v.lightDirection - sun->Forward()), 0.0f, 1e-5f);
    ASSERT_TRUE(v.shadows);
    // Three renderers are in view but two have casting switched off, so the shadow pass holds one
    // draw with one instance.
    ASSERT_EQ(v.shadowDraws.size(), 1u);
    EXPECT_EQ(v.shadowDraws[0].count, 1u);
    // The caster lands inside the light's view.
    const Vec4 p = v.lightViewProjection * Vec4(0, 0, 0, 1);
    // Dividing by w turns the clip position into normalised coordinates, where a magnitude below 1
    // on x and y means the point falls within the shadow map.
    EXPECT_LT(std::abs(p.x / p.w), 1.0f);
    EXPECT_LT(std::abs(p.y / p.w), 1.0f);
    EXPECT_LT(std::abs(p.z / p.w), 1.0f);
    EXPECT_EQ(System().LastStats().shadowDrawCalls, 1);

    light->shadows = LightShadows::NONE;
    EXPECT_FALSE(Render().shadows);
}

TEST_F(RenderSystemTest, ParticlesAreOneCameraFacingDrawPerSystem) {
    auto fxMaterial = std::make_shared<Material>();
    fxMaterial->shader = "Particles/Additive";
    auto* ps = scene.CreateObject("Fx")->AddComponent<ParticleSystem>();
    ps->material = AssetRef<Material>(fxMaterial, "");
    ps->rateOverTime = 0;
    ps->Emit(7);
    const RenderView& v = Render();
    ASSERT_EQ(v.draws.size(), 1u);
    EXPECT_EQ(v.draws[0].kind, DrawKind::DYNAMIC);
    // For a dynamic draw the count is in vertices, not instances: 7 particles of two triangles
    // with three vertices each make 42.
    EXPECT_EQ(v.draws[0].count, 42u);
    EXPECT_EQ(System().LastStats().particles, 7);
    EXPECT_EQ(System().LastStats().triangles, 14);
    // Each quad faces the camera: its corners share one depth.
    const auto& verts = System().LastFrame().vertices;
    // Covers the six vertices of the first quad. The camera looks straight along Z, so a quad
    // facing it lies in a plane of constant z.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(verts[v.draws[0].first + i].position.z, verts[v.draws[0].first].position.z, 1e-4f);
}

TEST_F(RenderSystemTest, ATrailIsARibbonAlongItsPath) {
    auto trailMaterial = std::make_shared<Material>();
    trailMaterial->shader = "Particles/Alpha";
    SceneObject* ball = scene.CreateObject("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->material = AssetRef<Material>(trailMaterial, "");
    trail->time = 10;
    for (int i = 0; i < 5; ++i) {
        ball->SetPosition({static_cast<float>(i), 0, 0});
        // Runs a whole scene frame after each move, so the trail gains one point per position. The
        // frame also renders, which is why the view is read below without another render call.
        scene.Frame(1.0 / 60.0);
    }
    EXPECT_EQ(trail->Points().size(), 5u);
    const RenderView& v = System().LastFrame().views[0];
    ASSERT_EQ(v.draws.size(), 1u);
    // Five points are joined by four segments, each a quad of six vertices, giving 24.
    EXPECT_EQ(v.draws[0].count, 4u * 6u);
    // A pooled ball comes back without its old path.
    ball->SetActive(false);
    ball->SetActive(true);
    EXPECT_TRUE(trail->Points().empty());
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrder) {
    auto* second = scene.CreateObject("Overlay")->AddComponent<Camera>();
    // Lower depth draws first, so this camera comes ahead of the fixture's although it was created
    // later. Their different clear modes tell the two views apart.
    second->depth = -1;
    second->clearFlags = CameraClear::DEPTH_ONLY;
    System().Render();
    ASSERT_EQ(System().LastFrame().views.size(), 2u);
    EXPECT_EQ(System().LastFrame().views[0].clear, CameraClear::DEPTH_ONLY);
    EXPECT_EQ(System().LastFrame().views[1].clear, CameraClear::SOLID_COLOR);
}

TEST_F(RenderSystemTest, AnUnknownShaderIsReportedOnceAndDrawnAsLit) {
    // The capture has to exist before the first render, as that is when the message is logged.
    LogCapture log;
    auto odd = std::make_shared<Material>();
    odd->SetName("odd");
    odd->shader = "Nope";
    Box({0, 0, 0}, odd);
    Render();
    Render();
    // Two renders must still give one message, so a bad material does not fill the log on every
    // frame. The object keeps being drawn, as the visible count shows.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Material odd uses the unknown shader 'Nope': drawn as Lit"));
    EXPECT_EQ(System().LastStats().visibleObjects, 1);
}

TEST_F(RenderSystemTest, TheSceneFrameRendersAfterLateUpdate) {
    Box({0, 0, 0});
    scene.Frame(1.0 / 60.0);
    scene.Frame(1.0 / 60.0);
    EXPECT_EQ(headless->FrameCount(), 2);
    // The total adds up over frames, unlike the last-frame statistics: one box drawn in each of
    // two scene frames gives 2, with no direct call to render.
    EXPECT_EQ(headless->TotalDrawCalls(), 2);
}

} // namespace
} // namespace sb
