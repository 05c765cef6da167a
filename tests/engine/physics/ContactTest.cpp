/*
 * Checks which collision and trigger events objects hear as colliders meet, rest and part, and
 * what each event carries. A ContactProbe records what its object hears in entries, and Kinds
 * picks from them the names of the other parties for one kind of event. Some tests also set the
 * probe's onEnter, to change the world from inside a callback. Objects are placed before stepping,
 * so the recorded lists cover the whole run.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Contacts = PhysicsFixture;

TEST_F(Contacts, CollisionEnterCarriesTheOtherPartyAndHowFastTheyMet) {
    auto* groundProbe = Ground()->AddComponent<ContactProbe>();
    SceneObject* ball = Ball("Ball", {0, 5.5f, 0});
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    StepSeconds(1.5);

    // Stops the test if nothing was heard, since entries[0] is read next.
    ASSERT_THAT(ballProbe->Kinds("enter"), ElementsAre("Ground"));
    const Collision& hit = ballProbe->entries[0].collision;
    // A party without a rigid body leaves body empty, and object then names the object of its
    // collider.
    EXPECT_FALSE(hit.body);
    EXPECT_EQ(hit.object.Get(), scene->Find("Ground"));
    EXPECT_EQ(hit.thisCollider.Get(), ball->GetComponent<Collider>());
    // Fallen 5 units: about 9.9 units per second downwards, measured before the contact stopped it.
    EXPECT_NEAR(hit.relativeVelocity.y, -9.9f, 0.3f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    // Normals point from the other party towards the one that hears: up for the ball, down for the
    // ground. The relative velocity is likewise the hearer's own minus the other's, so the two
    // sides get opposite signs.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);

    ASSERT_THAT(groundProbe->Kinds("enter"), ElementsAre("Ball"));
    const Collision& seen = groundProbe->entries[0].collision;
    EXPECT_EQ(seen.body.Get(), &Body(ball));
    EXPECT_EQ(seen.object.Get(), ball);
    EXPECT_NEAR(seen.relativeVelocity.y, 9.9f, 0.3f);
    ASSERT_FALSE(seen.contacts.empty());
    EXPECT_NEAR(seen.contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(Contacts, EachObjectOfAPartyHearsOnceAboutEachPair) {
    auto* groundProbe = Ground()->AddComponent<ContactProbe>();
    SceneObject* crate = Object("Crate", {0, 2, 0});
    auto* crateProbe = crate->AddComponent<ContactProbe>();
    // The crate has a body but no collider of its own; its shape comes from the children Left and
    // Right.
    crate->AddComponent<RigidBody>();
    SceneObject* left = Object("Left", {-1, 0, 0}, crate);
    left->AddComponent<BoxCollider>();
    auto* leftProbe = left->AddComponent<ContactProbe>();
    Object("Right", {1, 0, 0}, crate)->AddComponent<BoxCollider>();
    SceneObject* ball = Ball("Ball", {8, 0.5f, 0});
    auto* ballProbe = ball->AddComponent<ContactProbe>(); // collider and body on one object
    StepSeconds(2);

    // The body's object hears once for each of its colliders that touches, here two, while Left
    // hears only of its own. The ball holds collider and body on one object and must still be told
    // once, not once for each role.
    EXPECT_THAT(crateProbe->Kinds("enter"), UnorderedElementsAre("Ground", "Ground"));
    EXPECT_THAT(leftProbe->Kinds("enter"), ElementsAre("Ground"));
    EXPECT_THAT(ballProbe->Kinds("enter"), ElementsAre("Ground"));
    EXPECT_THAT(groundProbe->Kinds("enter"), UnorderedElementsAre("Left", "Right", "Ball"));
    for (const auto& e : groundProbe->entries) {
        // For the crate's parts the probe records the name of the touching child, while
        // collision.object is the object that carries the body.
        if (e.other != "Ball") {
            EXPECT_EQ(e.collision.object.Get(), crate);
        }
    }
}

TEST_F(Contacts, RestingContactStaysOnePairWhileItSleeps) {
    Ground();
    // Starts 0.02 above its resting height, so the contact comes about by falling and not by
    // placement.
    SceneObject* box = Box("Box", {0, 0.52f, 0});
    auto* probe = box->AddComponent<ContactProbe>();
    StepSeconds(4);
    ASSERT_TRUE(Body(box).IsSleeping());
    EXPECT_THAT(probe->Kinds("enter"), ElementsAre("Ground"));
    // Falling asleep must not count as parting.
    EXPECT_THAT(probe->Kinds("exit"), IsEmpty());
}

TEST_F(Contacts, ExitWhenTheyPart) {
    Ground();
    SceneObject* ball = Ball("Ball", {0, 0.5f, 0});
    auto* probe = ball->AddComponent<ContactProbe>();
    StepSeconds(0.5);
    ASSERT_THAT(probe->Kinds("enter"), ElementsAre("Ground"));
    ball->SetPosition({0, 3, 0});
    PhysicsStep();
    ASSERT_THAT(probe->Kinds("exit"), ElementsAre("Ground"));
    // Parted colliders no longer touch anywhere, so an exit carries no contact points.
    EXPECT_TRUE(probe->entries.back().collision.contacts.empty());
}

TEST_F(Contacts, ExitWhenTheOtherLeavesTheWorld) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("Ball", {0, 0.5f, 0});
    auto* probe = ball->AddComponent<ContactProbe>();
    StepSeconds(0.5);
    ground->GetComponent<Collider>()->SetEnabled(false);
    PhysicsStep();
    ASSERT_THAT(probe->Kinds("exit"), ElementsAre("Ground"));
    // The disabled collider still exists as a component, so the exit can name it.
    EXPECT_EQ(probe->entries.back().collision.collider.Get(), ground->GetComponent<Collider>());
}

TEST_F(Contacts, ATriggerCarriedByABodyReportsWhatItMeetsButNotItsBody) {
    Ground();
    SceneObject* ball = Ball("Ball", {0, 3, 0});
    SceneObject* sensor = Object("Sensor", {0, 0, 0}, ball);
    auto* field = sensor->AddComponent<SphereCollider>();
    // At radius 1 the trigger encloses the ball's own sphere of 0.5, an overlap that must not be
    // reported. It also reaches the ground first, when the ball's centre is at 1.
    field->SetRadius(1.0f);
    field->SetTrigger(true);
    auto* sensorProbe = sensor->AddComponent<ContactProbe>();
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    StepSeconds(1.5);
    EXPECT_THAT(sensorProbe->Kinds("trigger enter"), ElementsAre("Ground"));
    // The ball's object hears its trigger's events too, being the trigger's body.
    EXPECT_THAT(ballProbe->Kinds("trigger enter"), ElementsAre("Ground"));
    EXPECT_THAT(ballProbe->Kinds("enter"), ElementsAre("Ground"));
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.02f); // the trigger does not hold it up
}

TEST_F(Contacts, ATriggerReportsAFallingBoxOnce) {
    Ground();
    SceneObject* zone = Object("Zone", {0, 3, 0});
    auto* volume = zone->AddComponent<BoxCollider>();
    // The volume spans y from 2.5 to 3.5. The box starts with its underside at 5.5, passes right
    // through and lands below, overlapping for many steps but giving one enter and one exit.
    volume->SetSize({4, 1, 4});
    volume->SetTrigger(true);
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    SceneObject* box = Box("Box", {0, 6, 0});
    auto* boxProbe = box->AddComponent<ContactProbe>();
    StepSeconds(3);

    EXPECT_THAT(zoneProbe->Kinds("trigger enter"), ElementsAre("Box"));
    EXPECT_THAT(zoneProbe->Kinds("trigger exit"), ElementsAre("Box"));
    EXPECT_THAT(zoneProbe->Kinds("enter"), IsEmpty());
    EXPECT_THAT(boxProbe->Kinds("trigger enter"), ElementsAre("Zone"));
    EXPECT_THAT(boxProbe->Kinds("enter"), ElementsAre("Ground"));
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f); // the volume did not hold it
}

TEST_F(Contacts, ATriggerReportsStaticAndKinematicCollidersToo) {
    SceneObject* wall = Object("Wall", {0, 0, 0});
    wall->AddComponent<BoxCollider>();
    SceneObject* lift = Box("Lift", {1.5f, 0, 0});
    Body(lift).SetKinematic(true);
    SceneObject* zone = Object("Zone", {0.75f, 0, 0});
    auto* volume = zone->AddComponent<BoxCollider>();
    // The zone runs from -0.75 to 2.25 along x and so covers both the wall and the lift. Nothing
    // here is dynamic, so the trigger has to find them without a falling or pushed body.
    volume->SetSize({3, 1, 1});
    volume->SetTrigger(true);
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    auto* liftProbe = lift->AddComponent<ContactProbe>();
    StepSeconds(0.2);
    EXPECT_THAT(zoneProbe->Kinds("trigger enter"), UnorderedElementsAre("Wall", "Lift"));
    // A kinematic body against a static one is no collision.
    EXPECT_THAT(liftProbe->Kinds("enter"), IsEmpty());
}

TEST_F(Contacts, KinematicBodiesMeetDynamicOnes) {
    SceneObject* lift = Box("Lift", {0, 0, 0}, {4, 0.2f, 4});
    Body(lift).SetKinematic(true);
    auto* probe = lift->AddComponent<ContactProbe>();
    // Starts 0.4 above the lift's top at 0.1 and lands well within the second.
    Box("Box", {0, 1, 0});
    StepSeconds(1);
    EXPECT_THAT(probe->Kinds("enter"), ElementsAre("Box"));
}

TEST_F(Contacts, ACallbackMayDestroyTheOtherParty) {
    Ground();
    SceneObject* a = Ball("A", {0, 0.5f, 0});
    SceneObject* b = Ball("B", {0, 3, 0});
    for (SceneObject* o : {a, b}) {
        // Only B falls; A stays where it is until B has dropped the 1.5 units between them.
        Body(o).SetUseGravity(o == b);
        o->AddComponent<ContactProbe>()->onEnter = [&](const Collision& c) {
            // A touches the ground from the start, so without the name check it would destroy the
            // ground. The test for an empty object comes first because Name() is called through
            // it.
            if (c.object && c.object->Name() != "Ground")
                scene->DestroyImmediate(c.object.Get());
        };
    }
    StepSeconds(1);
    const bool aAlive = scene->Find("A") != nullptr;
    const bool bAlive = scene->Find("B") != nullptr;
    EXPECT_NE(aAlive, bAlive); // whichever heard first destroyed the other, which then heard nothing
    // The ground has no rigid body, so the one body left is the survivor's.
    EXPECT_EQ(World().BodyCount(), 1u);
}

TEST_F(Contacts, ABallThatBreaksWhatItHitsCarriesOn) {
    // The ball's side of a hit: on contact the target's collider goes off and the ball gets back the
    // velocity it had before the step that stopped it.
    Ground();
    SceneObject* glass = Box("Glass", {0, 1, 0}, {0.5f, 2, 2});
    Body(glass).SetKinematic(true);
    SceneObject* ball = Ball("Ball", {-4, 1, 0}, 0.25f);
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({12, 0, 0});
    Vec3 lastVelocity(0);
    // Refreshed on every fixed step, so when the hit is reported it still holds the speed from
    // before the contact stopped the ball.
    ball->AddComponent<FixedDriver>()->run = [&] { lastVelocity = Body(ball).Velocity(); };
    ball->AddComponent<ContactProbe>()->onEnter = [&](const Collision& c) {
        if (c.object.Get() == glass) {
            // Switching the collider off comes with giving the speed back: left on, the glass
            // would stop the ball again in the next step.
            c.collider->SetEnabled(false);
            Body(ball).SetVelocity(lastVelocity);
        }
    };
    StepSeconds(1);
    // At 12 units per second the ball gets from -4 to about 8 in a second; stopped by the glass it
    // would stay left of 0.
    EXPECT_GT(ball->Position().x, 4.0f);
    EXPECT_NEAR(Body(ball).Velocity().x, 12.0f, 0.01f);
}

TEST_F(Contacts, WhatRestsOnAColliderThatGoesAwayFalls) {
    Ground();
    SceneObject* shelf = Object("Shelf", {0, 2, 0});
    shelf->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
    // The shelf's top and the box's underside are both at 2.1, so the box starts in contact and
    // can settle.
    SceneObject* box = Box("Box", {0, 2.6f, 0});
    StepSeconds(3);
    // Asleep, the box does not fall by itself, so losing its support has to wake it.
    ASSERT_TRUE(Body(box).IsSleeping());
    shelf->GetComponent<BoxCollider>()->SetEnabled(false);
    StepSeconds(2);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

} // namespace
} // namespace sb::testing
