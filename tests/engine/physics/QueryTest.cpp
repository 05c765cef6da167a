/*
 * Sets up small scenes through the fixture and checks what the scene queries report: sphere
 * overlaps, the nearest ray hit, the full list of hits, a filtered yes-or-no ray, batches and
 * closest points. One fixture builds its colliders in its constructor, so each of its tests starts
 * from the same ring around the origin; the other leaves each test to build its own and offers a
 * stacked column to those that want it. Most tests query straight after creating or moving
 * objects, without a physics step, so they also rely on queries taking in pending changes first.
 * Expected distances follow from the positions and sizes given at creation.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace sb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
class Queries : public PhysicsFixture {
protected:
    // Down the y axis from above: a trigger "Zone" at 3, a box "Low" at 1 and the ground.
    void Column() {
        // Seen from y = 10 going down: Zone spans 2.5 to 3.5 and is entered at distance 6.5, Low
        // spans 0 to 2 and is met at 8, the ground at 10.
        Ground();
        Object("Low", {0, 1, 0})->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        auto* volume = Object("Zone", {0, 3, 0})->AddComponent<BoxCollider>();
        volume->SetSize({4, 1, 4});
        volume->SetTrigger(true);
    }
};

class OverlapScene : public PhysicsFixture {
protected:
    // The order of creation here is part of the tests: the expected name lists follow it, not the
    // distance, so a new collider within reach has to be added to them at its own place.
    OverlapScene() {
        // Around the origin, at distances measured to each collider's nearest point.
        Object("SphereIn", {2.4f, 0, 0})->AddComponent<SphereCollider>();  // 1.9
        Object("SphereOut", {0, 2.6f, 0})->AddComponent<SphereCollider>(); // 2.1
        Object("BoxOut", {0, 0, 2.6f})->AddComponent<BoxCollider>();       // 2.1
        SceneObject* turned = Object("TurnedBoxIn", {0, 0, -2.6f});        // an edge at 2.6 - 0.71
        turned->AddComponent<BoxCollider>();
        // The turn is what brings it in: unturned, its near face would be 2.1 away, just like
        // BoxOut.
        turned->SetRotation(math::AngleAxis(45, math::Up));
        Ball("BodyIn", {-2.2f, 0, 0})->GetComponent<RigidBody>()->SetUseGravity(false); // 1.7
        // Its centre is about 2.12 from the origin, outside a radius of 2, but its nearest edge at
        // (1, 1) is only 1.41 away.
        SceneObject* zone = Object("ZoneIn", {1.5f, 1.5f, 0});
        auto* trigger = zone->AddComponent<BoxCollider>();
        trigger->SetTrigger(true);
        Object("CapsuleIn", {0, -2.9f, 0})->AddComponent<CapsuleCollider>(); // 2.9 - 2 / 2 = 1.9
    }
};

TEST_F(OverlapScene, OverlapSphereFindsExactlyTheCollidersInsideInCreationOrder) {
    EXPECT_THAT(Names(Physics::OverlapSphere(*scene, Vec3(0), 2)),
                ElementsAre("SphereIn", "TurnedBoxIn", "BodyIn", "ZoneIn", "CapsuleIn"));
    // Ignoring triggers drops ZoneIn alone and leaves the order of the rest as it was.
    EXPECT_THAT(Names(Physics::OverlapSphere(*scene, Vec3(0), 2, QueryTriggers::IGNORE)),
                ElementsAre("SphereIn", "TurnedBoxIn", "BodyIn", "CapsuleIn"));
}

TEST_F(OverlapScene, ARadiusOfZeroFindsNothing) {
    // The query is centred on SphereIn's own centre, so the empty result comes from the radius and
    // not from a lack of colliders there.
    EXPECT_THAT(Physics::OverlapSphere(*scene, {2.4f, 0, 0}, 0), IsEmpty());
    EXPECT_THAT(Physics::OverlapSphere(*scene, {2.4f, 0, 0}, -1), IsEmpty());
}

TEST_F(OverlapScene, QueriesSeeMovesMadeSinceTheLastStep) {
    PhysicsStep();
    // Now 2.4 - 0.5 = 1.9 away and so inside, while SphereIn leaves. No step follows, so the query
    // itself has to take in both moves.
    scene->Find("SphereOut")->SetPosition({0, 2.4f, 0});
    scene->Find("SphereIn")->SetPosition({9, 0, 0});
    EXPECT_THAT(Names(Physics::OverlapSphere(*scene, Vec3(0), 2)),
                ElementsAre("SphereOut", "TurnedBoxIn", "BodyIn", "ZoneIn", "CapsuleIn"));
}

TEST_F(OverlapScene, ChildCollidersOfABodyAreFoundOneByOne) {
    SceneObject* crate = Object("Crate", {0, 0, 10});
    crate->AddComponent<RigidBody>()->SetUseGravity(false);
    Object("Near", {0, 0, -1}, crate)->AddComponent<BoxCollider>();
    Object("Far", {0, 0, 1}, crate)->AddComponent<BoxCollider>();
    // Near spans z = 8.5 to 9.5, half a unit from the query's centre; Far begins at 10.5, 2.5
    // away, and is reached only by the larger radius below.
    EXPECT_THAT(Names(Physics::OverlapSphere(*scene, {0, 0, 8}, 0.6f)), ElementsAre("Near"));
    EXPECT_THAT(Names(Physics::OverlapSphere(*scene, {0, 0, 8}, 3)), ElementsAre("Near", "Far"));
}

TEST_F(Queries, RaycastFindsTheNearestHitWithPointNormalAndDistance) {
    Ground();
    Object("Low", {0, 1, 0})->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    SceneObject* high = Box("High", {0, 4, 0});
    Body(high).SetKinematic(true);
    RaycastHit hit;
    // The direction is two units long on purpose: the distance must still come out in world units,
    // 10 - 4.5 = 5.5, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(*scene, {0, 10, 0}, {0, -2, 0}, hit));
    EXPECT_EQ(hit.object.Get(), high);
    EXPECT_EQ(hit.body.Get(), &Body(high));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // Passes level through Low, whose side is at x = 1, so 5 - 1 = 4. Low has no rigid body, so
    // the hit's body must be empty, even though the same hit structure held High's body before.
    ASSERT_TRUE(Physics::Raycast(*scene, {5, 1, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.object->Name(), "Low");
    EXPECT_FALSE(hit.body);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f);

    // High's top is 5.5 down, just beyond this limit of 5.
    EXPECT_FALSE(Physics::Raycast(*scene, {0, 10, 0}, {0, -1, 0}, hit, 5.0f));
    EXPECT_FALSE(Physics::Raycast(*scene, {0, 10, 0}, {0, 1, 0}, hit));
}

TEST_F(Queries, RaycastAllListsOneHitPerColliderNearestFirst) {
    Column();
    std::vector<std::string> names;
    for (const RaycastHit& h : Physics::RaycastAll(*scene, {0, 10, 0}, {0, -1, 0}))
        names.push_back(h.collider->Owner().Name());
    // With no trigger argument the trigger is listed too, and first, as the ray enters it at 6.5.
    EXPECT_THAT(names, ElementsAre("Zone", "Low", "Ground"));
    names.clear();
    for (const RaycastHit& h :
         Physics::RaycastAll(*scene, {0, 10, 0}, {0, -1, 0}, 100, QueryTriggers::IGNORE))
        names.push_back(h.collider->Owner().Name());
    EXPECT_THAT(names, ElementsAre("Low", "Ground"));
}

TEST_F(Queries, RaysNameTheChildColliderOfACompoundBody) {
    SceneObject* crate = Object("Crate", {0, 0, 0});
    crate->AddComponent<RigidBody>()->SetKinematic(true);
    Object("Left", {-1, 0, 0}, crate)->AddComponent<BoxCollider>();
    Object("Right", {1, 0, 0}, crate)->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Right");
    // The collider names the part that was struck, while the object is the one holding the body.
    EXPECT_EQ(hit.object.Get(), crate);
    ASSERT_TRUE(Physics::Raycast(*scene, {-1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Left");
}

TEST_F(Queries, RaycastAnyPassesThroughWhatDoesNotCount) {
    Column();
    // A body's child collider counts by the body's object, as in a hit.
    SceneObject* crate = Object("Crate", {0, 6, 0});
    // Its child box spans y = 5.5 to 6.5, so the ray meets it before everything in the column.
    crate->AddComponent<RigidBody>()->SetKinematic(true);
    Object("Lid", {0, 0, 0}, crate)->AddComponent<BoxCollider>();
    struct Case {
        std::vector<std::string> counting;
        float maxDistance;
        QueryTriggers triggers;
        bool meets;
    };
    // The filter decides which objects stop the ray; others in front are passed through. Lid gives
    // false because its collider is presented to the filter as Crate, and an empty list gives
    // false because nothing counts.
    const Case cases[] = {
        {{"Ground"}, 100, QueryTriggers::COLLIDE, true},
        {{"Ground"}, 9, QueryTriggers::COLLIDE, false}, // the ground is 10 down
        {{"Zone"}, 100, QueryTriggers::COLLIDE, true},
        {{"Zone"}, 100, QueryTriggers::IGNORE, false},
        {{"Crate"}, 100, QueryTriggers::IGNORE, true},
        {{"Lid"}, 100, QueryTriggers::IGNORE, false},
        {{"Low", "Crate"}, 100, QueryTriggers::IGNORE, true},
        {{}, 100, QueryTriggers::COLLIDE, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        const bool meets = Physics::RaycastAny(
            *scene, {0, 10, 0}, {0, -1, 0}, c.maxDistance,
            [&](const SceneObject& object) {
                // Records what the filter was asked about, so that the check below can show that
                // the child's own name is not offered.
                asked.push_back(object.Name());
                return std::find(c.counting.begin(), c.counting.end(), object.Name()) != c.counting.end();
            },
            c.triggers);
        EXPECT_EQ(meets, c.meets) << ::testing::PrintToString(c.counting) << " within " << c.maxDistance;
        EXPECT_THAT(asked, ::testing::Not(::testing::Contains("Lid")));
    }
    // Nothing along a ray that misses everything.
    EXPECT_FALSE(
        Physics::RaycastAny(*scene, {0, 10, 0}, {0, 1, 0}, 100, [](const SceneObject&) { return true; }));
}

TEST_F(Queries, ABatchSeesTheWorldAsItWasWhenItBeganAndMovesAfterIt) {
    SceneObject* box = Object("Box", {0, 0, 0});
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    {
        // Lives for the enclosing block: queries inside it answer from the state at this point,
        // and the block's end lets later moves show.
        const Physics::QueryBatch batch(*scene);
        ASSERT_TRUE(Physics::Raycast(*scene, {0, 5, 0}, {0, -1, 0}, hit));
        box->SetPosition({3, 0, 0});
        EXPECT_TRUE(Physics::Raycast(*scene, {0, 5, 0}, {0, -1, 0}, hit));
        {
            const Physics::QueryBatch inner(*scene); // nested: still the world as the outer one began
            EXPECT_TRUE(Physics::RaycastAny(*scene, {0, 5, 0}, {0, -1, 0}, 10,
                                            [](const SceneObject&) { return true; }));
        }
        // The inner batch has ended by now, yet the box is still found at its old place: only the
        // end of the outer one lets the move through.
        EXPECT_THAT(Names(Physics::OverlapSphere(*scene, {0, 0, 0}, 0.6f)), ElementsAre("Box"));
    }
    EXPECT_FALSE(Physics::Raycast(*scene, {0, 5, 0}, {0, -1, 0}, hit));
    ASSERT_TRUE(Physics::Raycast(*scene, {3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object.Get(), box);
    EXPECT_THAT(Physics::OverlapSphere(*scene, {0, 0, 0}, 0.6f), IsEmpty());
}

TEST_F(Queries, ClosestPointOnAColliderInAndOutOfTheWorld) {
    SceneObject* box = Object("Box", {0, 0, 0});
    auto* collider = box->AddComponent<BoxCollider>();
    // The box now spans y = 0.5 to 1.5, so a result that ignored the centre's offset would have y
    // = 0.5 for the first point.
    collider->SetCenter({0, 1, 0});
    EXPECT_EQ(collider->ClosestPoint({3, 1, 0}), Vec3(0.5f, 1, 0));
    EXPECT_EQ(collider->ClosestPoint({0.1f, 1.2f, 0}), Vec3(0.1f, 1.2f, 0)); // inside
    // Takes the collider out of the world; the same answer below shows that the closest point does
    // not depend on being in it.
    box->SetActive(false);
    EXPECT_EQ(collider->ClosestPoint({3, 1, 0}), Vec3(0.5f, 1, 0));
}

} // namespace
} // namespace sb::testing
