#include "src/core/IdleMotion.h"

#include "engine/render/Camera.h"
#include "tests/src/core/TargetsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sb::testing {
namespace {

class IdleMotionTest : public TargetsTest {
protected:
    IdleMotion* Make(const Vec3& at, SceneObject* parent = nullptr) {
        SceneObject* o = scene->CreateObject("Part", parent);
        o->SetLocalPosition(at);
        o->SetLocalScale({2, 2, 2});
        return o->AddComponent<IdleMotion>();
    }
};

// Every kind of motion stays about the authored pose: it comes back to it and never drifts.
TEST_F(IdleMotionTest, MovesAboutItsAuthoredPoseAndComesBack) {
    struct Case {
        const char* name;
        void (*set)(IdleMotion&);
    };
    const Case cases[] = {
        {"bob", [](IdleMotion& m) { m.bobHeight = 0.3f; }},
        {"pulse", [](IdleMotion& m) { m.pulse = 0.2f; }},
        {"swing",
         [](IdleMotion& m) {
             m.swing = {0, 25, 0};
         }},
    };
    for (const Case& c : cases) {
        IdleMotion* m = Make({1, 2, 3});
        c.set(*m);
        Step(); // starts, taking the pose
        float maxMove = 0, maxScale = 0, maxTurn = 0;
        for (int i = 0; i < 200; ++i) {
            const IdleMotion::Pose p = m->At(static_cast<float>(i) * 0.05f);
            maxMove = std::max(maxMove, glm::length(p.position - Vec3{1, 2, 3}));
            maxScale = std::max(maxScale, std::abs(p.scale.x - 2));
            maxTurn = std::max(maxTurn, glm::degrees(glm::angle(p.rotation)));
        }
        EXPECT_NEAR(maxMove, std::string(c.name) == "bob" ? 0.3f : 0.0f, 0.01f) << c.name;
        EXPECT_NEAR(maxScale, std::string(c.name) == "pulse" ? 0.4f : 0.0f, 0.01f) << c.name;
        EXPECT_NEAR(maxTurn, std::string(c.name) == "swing" ? 25.0f : 0.0f, 0.5f) << c.name;
    }
}

TEST_F(IdleMotionTest, SpinsAtItsRateAndGlintsBriefly) {
    IdleMotion* spin = Make({0, 0, 0});
    spin->spin = {0, 90, 0};
    IdleMotion* glint = Make({0, 1, 0});
    glint->glint = true;
    glint->pulseSpeed = 2.0f;
    Step();
    EXPECT_NEAR(glm::degrees(glm::angle(spin->At(1.0f).rotation)), 90.0f, 0.1f);
    // Over one period the glint is out most of the time, and once reaches its full size.
    const float period = 2.0f * math::Pi / glint->pulseSpeed;
    int out = 0;
    float biggest = 0;
    for (int i = 0; i < 100; ++i) {
        const float s = glint->At(period * static_cast<float>(i) / 100.0f).scale.x;
        out += s < 0.2f ? 1 : 0;
        biggest = std::max(biggest, s);
    }
    EXPECT_GT(out, 70);
    EXPECT_GT(biggest, 1.9f);
    // It moves the object it sits on, with the scene's time.
    StepSeconds(1.0);
    EXPECT_GT(glm::degrees(glm::angle(spin->Owner().LocalRotation())), 45.0f);
}

// A pickup turns towards where it flies; its icon keeps facing the camera all the same.
TEST_F(IdleMotionTest, AnIconFacingTheCameraDoesSoUnderATurningParent) {
    SceneObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Camera>();
    SceneObject* pickup = scene->CreateObject("Pickup");
    pickup->SetPosition({3, 4, 12});
    IdleMotion* icon = Make({0, 0, 0}, pickup);
    icon->faceCamera = true;
    Step();
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        pickup->SetEulerAngles({0, yaw, 0});
        Step();
        const Vec3 face = icon->Owner().TransformDirection({0, 0, -1});
        const Vec3 toCamera = glm::normalize(cam->Position() - icon->Owner().Position());
        EXPECT_GT(glm::dot(glm::normalize(face), toCamera), 0.999f) << yaw;
    }
}

} // namespace
} // namespace sb::testing
