/*
 * Tests small scene helpers: whether the UI blocks a press, a few single-purpose components, and
 * the sums that relate a camera's distance to the width and height it sees. The UI check asks a
 * replaceable raycaster for the objects under a point, so the test supplies that list directly.
 * The raycaster is global and is removed when the fixture ends.
 */
#include "src/toolkit/utils/SceneHelpers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Screen.h"
#include "src/toolkit/utils/CameraUtils.h"
#include "src/toolkit/utils/UIUtils.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sb::testing {
namespace {

// Has no behaviour of its own. It blocks input only once its type has been passed to
// UIUtils::AddButtonType.
class Button : public Component {
    SB_OBJECT(Button, Component)
};

class HelpersTest : public SceneFixture {
protected:
    // The test's raycaster refers to a local list, so it must not outlive the test.
    ~HelpersTest() override { UIUtils::SetRaycaster(nullptr); }
};

TEST_F(HelpersTest, InputIsBlockedByTheFirstElementWithAButtonOrABlockerOfItsOwn) {
    EXPECT_FALSE(UIUtils::IsInputBlocked({10, 10})) << "no canvas: nothing is under the pointer";
    SceneObject* panel = scene->CreateObject("Panel");
    panel->AddComponent<UIInputBlocker>();
    SceneObject* label = scene->CreateObject("Label", panel);
    SceneObject* button = scene->CreateObject("Play");
    button->AddComponent<Button>();
    std::vector<SceneObject*> under;
    // Ignores the position and returns whatever under holds, which lets each step below set the
    // hit list by assignment.
    UIUtils::SetRaycaster([&](const Vec2&) { return under; });

    under = {label};
    EXPECT_FALSE(UIUtils::IsInputBlocked({0, 0})) << "a blocker on the parent does not count";
    // The first object hit has nothing that blocks, but the search goes on to the second, the
    // panel with its own blocker.
    under = {label, panel};
    EXPECT_TRUE(UIUtils::IsInputBlocked({0, 0}));
    under = {button};
    EXPECT_FALSE(UIUtils::IsInputBlocked({0, 0})) << "not a button type yet";
    UIUtils::AddButtonType(Button::StaticType());
    EXPECT_TRUE(UIUtils::IsInputBlocked({0, 0}));
}

TEST_F(HelpersTest, SmallComponentsDoTheirOneThing) {
    SceneObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->SetEulerAngles({20, 45, 0});
    SceneObject* sign = scene->CreateObject("Sign");
    sign->AddComponent<FacingCamera>();
    Step(2);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(sign->Rotation(), cam->Rotation())), 1, 1e-5f);

    SceneObject* glass = scene->CreateObject("Glass");
    glass->SetActive(false);
    auto* renderer = glass->AddComponent<MeshRenderer>();
    auto* sorting = glass->AddComponent<SortingLayer>();
    glass->SetActive(true);
    EXPECT_EQ(renderer->sortingLayerName, "Default");
    // Both setters reach the renderer at once; no frame is stepped before the checks.
    sorting->SetSortingLayerName("Effects");
    sorting->SetSortingOrder(4);
    EXPECT_EQ(renderer->sortingLayerName, "Effects");
    EXPECT_EQ(renderer->sortingOrder, 4);

    SceneObject* a = scene->CreateObject("A");
    a->SetPosition({0, 0, 0});
    SceneObject* b = scene->CreateObject("B");
    b->SetPosition({4, 2, -6});
    auto* between = scene->CreateObject("Middle")->AddComponent<PlaceBetween>();
    between->obj1 = Ref<SceneObject>(a);
    between->Place();
    EXPECT_EQ(between->Owner().Position(), Vec3(0)) << "needs both ends";
    between->obj2 = Ref<SceneObject>(b);
    between->Place();
    // The midpoint of (0, 0, 0) and (4, 2, -6).
    EXPECT_EQ(between->Owner().Position(), Vec3(2, 1, -3));

    SceneObject* hint = scene->CreateObject("Hint");
    hint->AddComponent<DisableOnStart>();
    EXPECT_TRUE(hint->ActiveSelf());
    Step(1);
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(HelpersTest, FrustumSumsOfAPortraitCamera) {
    Screen::SetSize(1080, 1920);
    SceneObject* o = scene->CreateObject("Camera");
    o->SetPosition({0, 2, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 60;
    // The visible height is 2 * distance * tan(fov / 2). With the camera 10 away and a 60 degree
    // field that is 20 * tan(30°), about 11.55.
    const float height = 20 * std::tan(30 * math::Deg2Rad);
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, 0), height, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(*cam, -20), height, 1e-4f) << "behind counts the same";
    // The aspect ratio is 1080 / 1920 = 0.5625, which gives a width of about 6.50.
    EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(*cam, 0), height * 0.5625f, 1e-4f);
    const CamBounds bounds = CameraUtils::GetCamBounds(*cam, 0);
    // The bounds are centred on the camera's height of 2, so they run from about -3.77 to 7.77.
    EXPECT_NEAR(bounds.top, 2 + height / 2, 1e-4f);
    EXPECT_NEAR(bounds.bottom, 2 - height / 2, 1e-4f);
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(*cam, 0, height * 0.5625f), -10, 1e-3f);
    // The inverse sum: twice the width needs twice the distance, 20, and the camera is placed on
    // the negative side of the plane, so 5 - 20 = -15.
    EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(*cam, 5, height * 0.5625f * 2), -15, 1e-3f);
}

} // namespace
} // namespace sb::testing
