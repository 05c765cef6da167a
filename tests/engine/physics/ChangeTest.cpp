/*
 * Checks that a settled physics world reacts when code changes it, and does no work while nothing
 * does. Both parameterized tests take the same path: Settle builds the scene and lets it fall
 * asleep, the case's change acts on the fixture, some steps pass, and the case's check reads the
 * result. The first suite waits two seconds and looks at where things ended up. The second allows
 * a single step and also compares the world's step counter around it. The fixture's pointers are
 * the shared state and are filled by Settle, so a case can use them only after it.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using ::testing::ElementsAre;

// A world at rest is not looked at body by body every step: whatever code changes in it must
// still take effect. Each case changes one thing in a settled world (a box asleep on a static
// slab, and a sleeping two-part body whose right part sits on a child object) and checks the
// world followed.
struct RestingWorld : PhysicsFixture {
    SceneObject* slab = nullptr;
    SceneObject* box = nullptr;
    SceneObject* pair = nullptr;
    SceneObject* right = nullptr;
    // Its entries pile up from the first contact on, so the checks after a change still see the
    // "enter" that Settle caused.
    ContactProbe* slabProbe = nullptr;

    // For the cases, which change the world from outside.
    using PhysicsFixture::Body;
    using PhysicsFixture::Box;
    using PhysicsFixture::Object;
    using PhysicsFixture::PhysicsStep;
    using SceneFixture::scene;

    // The slab's top is at 0.25 + 0.25 = 0.5, so the unit box at height 1.0 starts just touching
    // it. The pair's parts stand on the ground at x = 6 and x = 7. The assertions at the end leave
    // only this function, so a caller has to test HasFatalFailure before going on.
    void Settle() {
        Ground();
        slab = Object("Slab", {0, 0.25f, 0});
        slab->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 4});
        slabProbe = slab->AddComponent<ContactProbe>();
        box = Box("Box", {0, 1.0f, 0});
        pair = Object("Pair", {6, 0.5f, 0});
        pair->AddComponent<RigidBody>();
        pair->AddComponent<BoxCollider>();
        right = Object("Right", {1, 0, 0}, pair);
        right->AddComponent<BoxCollider>();
        StepSeconds(3);
        ASSERT_TRUE(Body(box).IsSleeping());
        ASSERT_TRUE(Body(pair).IsSleeping());
        ASSERT_THAT(slabProbe->Kinds("enter"), ElementsAre("Box"));
    }

    // The distance from above down to the first collider at x.
    float TopAt(float x) {
        // The ray starts at height 10, so the value returned is the height of what it hits: after
        // 8 units it gives 2. A miss gives -1, which is below the ground's 0 and so cannot pass
        // for a surface.
        RaycastHit hit;
        return Physics::Raycast(*scene, {x, 10, 0}, {0, -1, 0}, hit) ? 10 - hit.distance : -1;
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(RestingWorld&)> change;
    std::function<void(RestingWorld&)> check; // after two seconds
    // GoogleTest finds this by argument lookup and prints the name instead of the bytes of the
    // struct.
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ChangesToAWorldAtRest : public RestingWorld, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangesToAWorldAtRest, TakeEffect) {
    Settle();
    if (HasFatalFailure())
        return;
    GetParam().change(*this);
    StepSeconds(2);
    GetParam().check(*this);
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesToAWorldAtRest,
    ::testing::Values(
        ChangeCase{"TeleportedBoxFallsFromItsNewPlace",
                   [](RestingWorld& w) {
                       // The slab reaches from -2 to 2 in x, so at -10 the box drops past it to
                       // the ground and rests with its centre at 0.5.
                       w.box->SetPosition({-10, 3, 0});
                   },
                   [](RestingWorld& w) {
                       EXPECT_NEAR(w.box->Position().x, -10, 0.05f);
                       EXPECT_NEAR(w.box->Position().y, 0.5f, 0.05f);
                       EXPECT_THAT(w.slabProbe->Kinds("exit"), ElementsAre("Box"));
                   }},
        ChangeCase{"SlabMovedAwayLetsTheBoxFall",
                   [](RestingWorld& w) {
                       // The slab now covers z from 8 to 12, leaving nothing between the box at z
                       // = 0 and the ground.
                       w.slab->SetPosition({0, 0.25f, 10});
                   },
                   [](RestingWorld& w) {
                       EXPECT_NEAR(w.box->Position().y, 0.5f, 0.05f);
                       EXPECT_THAT(w.slabProbe->Kinds("exit"), ElementsAre("Box"));
                   }},
        ChangeCase{"SlabReshapedAwayLetsTheBoxFall",
                   [](RestingWorld& w) {
                       // Only the collider's centre moves; the object stays put, so the change
                       // cannot be noticed from its position.
                       w.slab->GetComponent<BoxCollider>()->SetCenter({0, 0, 10});
                   },
                   [](RestingWorld& w) {
                       EXPECT_NEAR(w.box->Position().y, 0.5f, 0.05f);
                       EXPECT_THAT(w.slabProbe->Kinds("exit"), ElementsAre("Box"));
                   }},
        ChangeCase{"BoxTurnedTriggerFallsThroughTheSlab",
                   [](RestingWorld& w) { w.box->GetComponent<BoxCollider>()->SetTrigger(true); },
                   [](RestingWorld& w) {
                       // A trigger is not held up by anything, so the box passes the ground at 0
                       // as well as the slab.
                       EXPECT_LT(w.box->Position().y, -1);
                       EXPECT_THAT(w.slabProbe->Kinds("exit"), ElementsAre("Box"));
                   }},
        ChangeCase{"ChildPartMovedByCodeMovesTheShape",
                   [](RestingWorld& w) {
                       // The right part goes from beside the left one to on top of it, at a height
                       // of 0.5 + 1 = 1.5. Its top is then near 2, while the left part alone would
                       // give 1, and x = 7 is left bare.
                       w.right->SetLocalPosition({0, 1, 0});
                   },
                   [](RestingWorld& w) {
                       EXPECT_NEAR(w.TopAt(7), 0, 1e-3f); // the ground where it was
                       EXPECT_GT(w.TopAt(6), 1.4f);       // stacked on the left part now
                   }},
        ChangeCase{"ChildPartResizedReshapesTheBody",
                   [](RestingWorld& w) {
                       // Three units high around a centre at 0.5, the part would reach down to -1,
                       // into the ground. Its top is at 2 or higher once the body is pushed out,
                       // against 1 if the old shape had stayed.
                       w.right->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
                   },
                   [](RestingWorld& w) { EXPECT_GT(w.TopAt(7), 1.9f); }},
        ChangeCase{"BoxDisabledLeavesTheSlabOnce", [](RestingWorld& w) { w.box->SetActive(false); },
                   [](RestingWorld& w) {
                       EXPECT_THAT(w.slabProbe->Kinds("exit"), ElementsAre("Box"));
                       // This is still the one "enter" from Settle; disabling the box must not add
                       // another.
                       EXPECT_THAT(w.slabProbe->Kinds("enter"), ElementsAre("Box"));
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A pair at rest is kept while nothing moves, however long, and is not heard about again.
TEST_F(RestingWorld, PairsAtRestStayWithoutFurtherCalls) {
    Settle();
    if (HasFatalFailure())
        return;
    // Entries of all kinds are counted, so a repeated enter or a stray exit would both show.
    const std::size_t before = slabProbe->entries.size();
    StepSeconds(5);
    EXPECT_EQ(slabProbe->entries.size(), before);
    // Woken, the box is still on the slab: no exit, no second enter.
    Body(box).WakeUp();
    StepSeconds(2);
    EXPECT_EQ(slabProbe->entries.size(), before);
}

} // namespace
} // namespace sb::testing

namespace sb::testing {
namespace {

// Once everything sleeps the simulation is not run at all; anything code does to the world runs it
// again from the very next step, and the change shows there.
struct IdleCase {
    const char* name;
    std::function<void(RestingWorld&)> change;
    std::function<void(RestingWorld&)> check; // after one step
    friend void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }
};

// Kept apart from the suite above because its checks run after one step, when a body has barely
// begun to move.
class ChangesToAnIdleWorld : public RestingWorld, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(ChangesToAnIdleWorld, RunTheVeryNextStep) {
    Settle();
    if (HasFatalFailure())
        return;
    // Both counters are read while all is asleep, to be compared with their values after the idle
    // steps and after the change.
    const std::uint64_t idle = World().SimulatedSteps();
    const double idleSeconds = World().SimulationSeconds();
    PhysicsStep(5);
    ASSERT_EQ(World().SimulatedSteps(), idle) << "a world at rest was still simulated";
    EXPECT_EQ(World().SimulationSeconds(), idleSeconds) << "skipped steps take no simulation time";
    GetParam().change(*this);
    // Read again after the change, because a change may run steps of its own, as the sensor case
    // does.
    const std::uint64_t changed = World().SimulatedSteps();
    PhysicsStep();
    EXPECT_EQ(World().SimulatedSteps(), changed + 1);
    EXPECT_GT(World().SimulationSeconds(), idleSeconds) << "the step's time is counted";
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesToAnIdleWorld,
    ::testing::Values(
        IdleCase{"ImpulseLiftsTheBox",
                 [](RestingWorld& w) {
                     RestingWorld::Body(w.box).AddForce({0, 5, 0}, ForceMode::IMPULSE);
                 },
                 [](RestingWorld& w) { EXPECT_GT(w.box->Position().y, 1.05f); }},
        IdleCase{"ForceAtAPointLiftsTheBox",
                 [](RestingWorld& w) {
                     // The push goes through the box's own position, so it lifts the box in the
                     // same way as the plain impulse.
                     RestingWorld::Body(w.box).AddForceAtPosition({0, 5, 0}, w.box->Position(),
                                                                  ForceMode::IMPULSE);
                 },
                 [](RestingWorld& w) { EXPECT_GT(w.box->Position().y, 1.05f); }},
        IdleCase{"VelocitySetMovesTheBox",
                 [](RestingWorld& w) {
                     RestingWorld::Body(w.box).SetVelocity({5, 0, 0});
                 },
                 [](RestingWorld& w) { EXPECT_GT(w.box->Position().x, 0.05f); }},
        IdleCase{"WokenBoxIsAwake", [](RestingWorld& w) { RestingWorld::Body(w.box).WakeUp(); },
                 [](RestingWorld& w) { EXPECT_FALSE(RestingWorld::Body(w.box).IsSleeping()); }},
        IdleCase{"SlabMovedAwayStartsTheFall",
                 [](RestingWorld& w) {
                     // One step of falling is a very short way, so the check asks only for a drop
                     // of more than 1e-4.
                     w.slab->SetPosition({0, 0.25f, 10});
                 },
                 [](RestingWorld& w) { EXPECT_LT(w.box->Position().y, 1.0f - 1e-4f); }},
        IdleCase{"NewBodyFalls",
                 [](RestingWorld& w) {
                     w.Box("Newcomer", {-10, 5, 0});
                 },
                 [](RestingWorld& w) { EXPECT_LT(w.scene->Find("Newcomer")->Position().y, 5.0f - 1e-4f); }},
        IdleCase{"NewStaticColliderUnderTheBoxIsMet",
                 [](RestingWorld& w) {
                     // The new collider spans heights 0.75 to 1.25, inside the box's 0.5 to 1.5,
                     // so the two overlap in the first step. The probe is added after the box met
                     // the slab, and that older contact is not reported to it again.
                     SceneObject* step = w.Object("Step", {0, 1.0f, 0});
                     step->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
                     w.box->AddComponent<ContactProbe>();
                 },
                 [](RestingWorld& w) {
                     EXPECT_THAT(w.box->GetComponent<ContactProbe>()->Kinds("enter"), ElementsAre("Step"));
                 }},
        IdleCase{"KinematicBodyMovedPushesItsWay",
                 [](RestingWorld& w) {
                     RestingWorld::Body(w.pair).SetKinematic(true);
                     // The kinematic body must reach its target within the single step, rising
                     // from 0.5 to 1.5.
                     RestingWorld::Body(w.pair).MovePosition({6, 1.5f, 0});
                 },
                 [](RestingWorld& w) { EXPECT_NEAR(w.pair->Position().y, 1.5f, 1e-4f); }},
        IdleCase{"TriggerOfASleepingBodyMovedOntoTheBoxEnters",
                 [](RestingWorld& w) {
                     w.box->AddComponent<ContactProbe>();
                     // As a child of the pair, the sensor starts at (6, 3.5, 0), clear of the box.
                     // The trigger therefore belongs to a body that is itself asleep.
                     SceneObject* sensor = w.Object("Sensor", {0, 3, 0}, w.pair);
                     sensor->AddComponent<BoxCollider>()->SetTrigger(true);
                     w.PhysicsStep(150); // the sensor joins the world away from everything; all sleeps again
                     // Only the child is moved, onto the box. Neither body is touched, so the
                     // meeting has to be found from the trigger's new place alone.
                     sensor->SetPosition(w.box->Position());
                 },
                 [](RestingWorld& w) {
                     EXPECT_THAT(w.box->GetComponent<ContactProbe>()->Kinds("trigger enter"),
                                 ElementsAre("Sensor"));
                 }}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sb::testing
