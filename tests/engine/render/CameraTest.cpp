/*
 * Checks the camera's conversions between world, viewport and screen, and which camera is a
 * scene's main one. The conversions are tested mainly as round trips under several poses, so a
 * wrong axis or a missed rotation shows as a point that does not come back. Viewport coordinates
 * run from 0 to 1, screen coordinates are in pixels, and z is the distance in front of the camera.
 * Screen's size is global, so tests that depend on it set it first.
 */
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Pose {
    Vec3 position;
    Vec3 euler;
    bool orthographic;
};

class CameraProjectionTest : public testing::TestWithParam<Pose> {
protected:
    // The width and height differ, so mixing them up or leaving out the aspect ratio would show.
    void SetUp() override {
        Screen::SetSize(540, 960);
        SceneObject* o = scene.CreateObject("Camera");
        o->SetPosition(GetParam().position);
        o->SetEulerAngles(GetParam().euler);
        cam = o->AddComponent<Camera>();
        cam->orthographic = GetParam().orthographic;
        cam->orthographicSize = 6;
    }
    Scene scene;
    // A plain pointer to a component of an object created in the scene above.
    Camera* cam = nullptr;
};

TEST_P(CameraProjectionTest, ViewportPointsGoBackToTheSameWorldPoint) {
    for (const Vec3 v :
         {Vec3{0.5f, 0.5f, 10}, Vec3{0.1f, 0.9f, 3}, Vec3{0.95f, 0.05f, 40}, Vec3{0.3f, 0.7f, 0.5f}}) {
        // Points off the centre and at several depths, because the centre alone would come back
        // even with a wrong scale.
        const Vec3 world = cam->ViewportToWorldPoint(v);
        ExpectNear(cam->WorldToViewportPoint(world), v);
    }
}

TEST_P(CameraProjectionTest, ScreenPointsGoBackToTheSameWorldPoint) {
    const Vec3 world = cam->Owner().Position() + cam->Owner().Forward() * 12.0f + cam->Owner().Right() * 2.0f;
    const Vec3 screen = cam->WorldToScreenPoint(world);
    ExpectNear(cam->ScreenToWorldPoint(screen), world);
}

// The ray through a point's screen position passes through the point.
TEST_P(CameraProjectionTest, RayThroughAScreenPointHitsTheWorldPoint) {
    const Vec3 world = cam->Owner().Position() + cam->Owner().Forward() * 8.0f + cam->Owner().Up() * 1.5f -
                       cam->Owner().Right() * 0.75f;
    const Vec3 screen = cam->WorldToScreenPoint(world);
    // Only the pixel is passed on; the depth is dropped, so the ray has to find the point by its
    // direction.
    const Ray ray = cam->ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The direction has length 1, so this is the distance along the ray to the spot nearest the
    // point. The two coincide only if the ray goes through it.
    const float along = glm::dot(world - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    ExpectNear(ray.GetPoint(along), world);
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(ray.origin - cam->Owner().Position(), cam->Owner().Forward()), cam->nearClipPlane,
                1e-3f);
}

// No rotation, a turn about one axis, a turn about all three, and the second pose again as an
// orthographic view.
INSTANTIATE_TEST_SUITE_P(Poses, CameraProjectionTest,
                         testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, false},
                                         Pose{{0, 6, -8}, {28, 0, 0}, false},
                                         Pose{{3, 2, 1}, {10, 135, 5}, false},
                                         Pose{{0, 6, -8}, {28, 0, 0}, true}));

TEST(CameraTest, CentreOfTheScreenLooksStraightAhead) {
    Screen::SetSize(540, 960);
    Scene scene;
    SceneObject* o = scene.CreateObject("Camera");
    o->SetPosition({1, 2, 3});
    auto* cam = o->AddComponent<Camera>();
    // Half of 540 by 960, the middle of the screen.
    const Ray ray = cam->ScreenPointToRay({270, 480});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
    // Higher on the screen looks higher in the world: the origin is at the bottom-left.
    EXPECT_GT(cam->ScreenPointToRay({270, 900}).direction.y, 0.0f);
    EXPECT_LT(cam->ScreenPointToRay({10, 480}).direction.x, 0.0f);
}

TEST(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Scene scene;
    auto* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0.0f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 5}).z, 5.0f, 1e-5f);
}

// The vertical field of view spans the viewport's height: the edge of the frustum at depth d is at
// d * tan(fov / 2).
TEST(CameraTest, FieldOfViewSpansTheViewportHeight) {
    Screen::SetSize(540, 960);
    Scene scene;
    auto* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
    cam->fieldOfView = 60;
    const Vec3 top = cam->ViewportToWorldPoint({0.5f, 1, 10});
    // Half of 60 degrees at depth 10: 10 * tan(30°) is about 5.77.
    EXPECT_NEAR(top.y, 10 * std::tan(30 * math::Deg2Rad), 1e-3f);
    const Vec3 right = cam->ViewportToWorldPoint({1, 0.5f, 10});
    // The width follows from the aspect ratio: 5.77 * 540 / 960 is about 3.25.
    EXPECT_NEAR(right.x, top.y * 540.0f / 960.0f, 1e-3f);
}

TEST(CameraTest, MainIsTheFirstEnabledCamera) {
    Scene scene;
    auto* first = scene.CreateObject("A")->AddComponent<Camera>();
    auto* second = scene.CreateObject("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), second);
    first->SetEnabled(true);
    // Enabling a camera again puts it behind those already enabled, so the main camera does not
    // jump back.
    EXPECT_EQ(Camera::Main(scene), second);
    // Destroying the main camera's object must take it out of the running, or Main would return a
    // dangling pointer.
    DestroyImmediate(&second->Owner());
    EXPECT_EQ(Camera::Main(scene), first);
}

TEST(CameraTest, EachSceneHasItsOwnMainCamera) {
    // Its camera is created first, so a single list for all scenes would wrongly offer it to the
    // other one.
    Scene preview;
    auto* elsewhere = preview.CreateObject("Preview")->AddComponent<Camera>();
    Scene scene;
    EXPECT_EQ(Camera::Main(scene), nullptr) << "another scene's camera is not this one's";
    auto* own = scene.CreateObject("Main")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), own);
    EXPECT_EQ(Camera::Main(preview), elsewhere);
}

TEST(CameraTest, LayersCanBeHiddenAndShownAgain) {
    Camera cam;
    EXPECT_TRUE(cam.IsLayerVisible("BG"));
    cam.SetLayerVisible("BG", false);
    // Hiding twice must not store the layer twice, or showing it once could leave it hidden.
    cam.SetLayerVisible("BG", false);
    EXPECT_FALSE(cam.IsLayerVisible("BG"));
    EXPECT_TRUE(cam.IsLayerVisible("Default"));
    EXPECT_EQ(cam.hiddenLayers.size(), 1u);
    cam.SetLayerVisible("BG", true);
    EXPECT_TRUE(cam.IsLayerVisible("BG"));
}

} // namespace
} // namespace sb
