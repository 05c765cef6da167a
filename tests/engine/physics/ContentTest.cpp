/*
 * Each test writes JSON templates into a temporary directory, loads them through a ContentDatabase
 * opened on it, and then checks either the components that came out or the error text. One test
 * goes the other way and dumps a live body's fields to JSON. A loaded template is not simulated
 * itself: it is instantiated into the fixture's scene and the copy is stepped. The physics types
 * have to be registered before a load, since templates refer to components and fields by name.
 */
#include "PhysicsFixture.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/assets/Json.h"
#include "engine/physics/PhysicsTypes.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace sb::testing {
namespace {

namespace fs = std::filesystem;

// Templates name the physics components and their fields like any other.
class PhysicsContent : public PhysicsFixture {
protected:
    // The process id in the directory name keeps test processes that run at the same time out of
    // each other's files.
    PhysicsContent()
        : root(fs::temp_directory_path() / ("sb_physics_content_" + std::to_string(::getpid()))) {
        RegisterPhysicsTypes();
        fs::create_directories(root / "templates");
    }
    // Runs after a failed assertion too, so no directory is left for a later run to pick up.
    ~PhysicsContent() override { fs::remove_all(root); }

    // The path is relative to the root and has no extension, in the form LoadTemplate takes it.
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded right after. Directories are not created here; "templates" is the one the
    // constructor makes.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / (path + ".json")) << text;
    }

    fs::path root;
};

TEST_F(PhysicsContent, ATemplateAuthorsBodiesAndCollidersAndACopySimulates) {
    Write("templates/crate", R"({
      "name": "Crate",
      "components": [
        {"type": "RigidBody", "mass": 2.5, "drag": 0.1, "angularDrag": 0.2, "useGravity": true,
         "isKinematic": false, "collisionDetectionMode": "CONTINUOUS"},
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "friction": 0.4}
      ],
      "children": [
        {"name": "Lid", "position": [0, 1.1, 0], "components": [
          {"type": "CapsuleCollider", "radius": 0.1, "height": 1, "axis": "X"},
          {"type": "SphereCollider", "radius": 0.2, "isTrigger": true}
        ]}
      ]
    })");
    ContentDatabase db(root);
    std::string error;
    auto crate = db.LoadTemplate("templates/crate", error);
    ASSERT_TRUE(crate) << error;
    auto* body = crate->GetComponent<RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Mass(), 2.5f);
    EXPECT_EQ(body->CollisionDetection(), CollisionDetectionMode::CONTINUOUS);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->Center(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(crate->Find("Lid")->GetComponent<CapsuleCollider>()->Axis(), CapsuleAxis::X);
    EXPECT_TRUE(crate->Find("Lid")->GetComponent<SphereCollider>()->IsTrigger());

    Ground();
    // The 1-unit box is centred 0.5 above the pivot, so its underside is level with the pivot and
    // the copy comes to rest at y = 0, not 0.5.
    SceneObject* copy = scene->Instantiate(*crate, {.position = Vec3(0, 3, 0)});
    StepSeconds(3);
    EXPECT_NEAR(copy->Position().y, 0.0f, 0.02f); // its box sits above its pivot
    EXPECT_EQ(Body(copy).Mass(), 2.5f);
}

// The motion is read from the world when the dump is made (the body keeps no copy of it), and is
// run-time state that content cannot set.
TEST_F(PhysicsContent, AStateDumpShowsTheBodysMotion) {
    SceneObject* ball = Ball("Ball", {0, 5, 0});
    Body(ball).SetAngularVelocity({0, 2, 0});
    StepSeconds(0.5);
    const Json dump = DumpFields(Body(ball));
    EXPECT_EQ(dump["mass"], 1.0);
    EXPECT_EQ(dump["collisionDetectionMode"], "DISCRETE");
    EXPECT_NEAR(dump["velocity"][1].get<double>(), Body(ball).Velocity().y, 1e-6);
    // Half a second of free fall at about 9.8 gives roughly -4.9. There is no ground in this scene
    // to stop the ball.
    EXPECT_LT(dump["velocity"][1].get<double>(), -4.0);
    EXPECT_NEAR(dump["angularVelocity"][1].get<double>(), Body(ball).AngularVelocity().y, 1e-6);
    EXPECT_EQ(dump["isSleeping"], false);
    Body(ball).Sleep();
    EXPECT_EQ(DumpFields(Body(ball))["isSleeping"], true);
    // Passing false leaves the run-time fields out of the dump altogether, hence the check on the
    // key and not on a value.
    EXPECT_EQ(DumpFields(Body(ball), false).count("velocity"), 0u);

    Write("templates/moving",
          R"({"name": "Moving", "components": [{"type": "RigidBody", "velocity": [1, 0, 0]}]})");
    ContentDatabase db(root);
    std::string error;
    EXPECT_FALSE(db.LoadTemplate("templates/moving", error));
    EXPECT_THAT(error, ::testing::HasSubstr("'velocity' is run-time state of RigidBody"));
}

// The misspelt field is deliberate: a load has to fail and name the unknown key, since skipping it
// would leave the collider at its default radius unnoticed.
TEST_F(PhysicsContent, AnUnknownFieldFailsTheLoad) {
    Write("templates/bad", R"({"name": "Bad", "components": [{"type": "SphereCollider", "radious": 1}]})");
    ContentDatabase db(root);
    std::string error;
    EXPECT_FALSE(db.LoadTemplate("templates/bad", error));
    EXPECT_THAT(error, ::testing::HasSubstr("radious"));
}

} // namespace
} // namespace sb::testing
