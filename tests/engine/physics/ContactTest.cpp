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

// Hears one kind of callback once armed, notes it in a shared list, and may then destroy an object.
class Listener : public Component {
    SB_OBJECT(Listener, Component)
public:
    std::string tag;
    std::string kind; // "enter", "exit", "trigger enter" or "trigger exit"
    bool armed = false;
    std::vector<std::string>* heard = nullptr;
    Ref<SceneObject> destroys;
    std::string toldOther; // the other party's object as told, "none" for a reference that reads none
    std::size_t toldContacts = 0;

    void OnCollisionEnter(const Collision& c) override { Hear("enter", Name(c), c.contacts.size()); }
    void OnCollisionExit(const Collision& c) override { Hear("exit", Name(c), c.contacts.size()); }
    void OnTriggerEnter(Collider& other) override { Hear("trigger enter", other.Owner().Name(), 0); }
    void OnTriggerExit(Collider& other) override { Hear("trigger exit", other.Owner().Name(), 0); }

private:
    static std::string Name(const Collision& c) { return c.collider ? c.collider->Owner().Name() : "none"; }
    void Hear(const std::string& what, std::string other, std::size_t contacts) {
        if (!armed || what != kind)
            return;
        heard->push_back(tag);
        toldOther = std::move(other);
        toldContacts = contacts;
        if (SceneObject* victim = destroys.Get())
            GetScene()->DestroyImmediate(victim);
    }
};

TEST_F(Contacts, BothSidesHearOfAContactWhateverACallbackDestroys) {
    // Two parties with two listeners each; the first party's collider is the older, so its side is
    // called first. One listener destroys a party, itself or the other, from inside the callback:
    // the destroyed party's listeners still to come are not called, everyone else is.
    struct Case {
        bool firstActs;    // else the second party's first listener acts
        bool destroysSelf; // else the other party
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {true, true, {"First.1", "Second.1", "Second.2"}},
        {true, false, {"First.1", "First.2"}},
        {false, true, {"First.1", "First.2", "Second.1"}},
        {false, false, {"First.1", "First.2", "Second.1", "Second.2"}},
    };
    for (const std::string kind : {"enter", "exit", "trigger enter", "trigger exit"}) {
        const bool trigger = kind.starts_with("trigger");
        const bool exit = kind.ends_with("exit");
        for (const Case& c : cases) {
            SCOPED_TRACE(kind +
                         (c.firstActs ? ": the first party's listener" : ": the second party's listener") +
                         (c.destroysSelf ? " destroys its own party" : " destroys the other party"));
            // A static slab and a ball resting on it, or a static trigger volume and a floating box
            // inside it.
            SceneObject* first = Object("First", {0, -0.5f, 0});
            auto* volume = first->AddComponent<BoxCollider>();
            volume->SetSize({4, 1, 4});
            volume->SetTrigger(trigger);
            SceneObject* second = trigger ? Box("Second", {0, -0.5f, 0}) : Ball("Second", {0, 0.5f, 0});
            Body(second).SetUseGravity(!trigger);
            std::vector<std::string> heard;
            std::vector<Listener*> listeners;
            for (SceneObject* party : {first, second})
                for (const char* n : {".1", ".2"}) {
                    auto* l = party->AddComponent<Listener>();
                    l->tag = party->Name() + n;
                    l->kind = kind;
                    l->heard = &heard;
                    listeners.push_back(l);
                }
            Ref<SceneObject> firstRef(first), secondRef(second);
            Listener* actor = listeners[c.firstActs ? 0 : 2];
            actor->destroys = Ref<SceneObject>(c.firstActs == c.destroysSelf ? first : second);
            if (exit) {
                PhysicsStep(); // they meet; then the mover leaves
                second->SetPosition({0, 5, 0});
            }
            for (Listener* l : listeners)
                l->armed = true;
            PhysicsStep();

            EXPECT_EQ(heard, c.heard);
            EXPECT_EQ(!firstRef, c.firstActs == c.destroysSelf);
            EXPECT_EQ(!secondRef, c.firstActs != c.destroysSelf);
            if (c.firstActs && c.destroysSelf) {
                // The second party is told of the first as the step left it: a trigger's collider is
                // still readable, a collision's references read as none, its points are the contact's.
                const Listener& told = *listeners[2];
                EXPECT_EQ(told.toldOther, trigger ? "First" : "none");
                EXPECT_EQ(told.toldContacts > 0, kind == "enter");
            }
            for (const Ref<SceneObject>& party : {firstRef, secondRef})
                if (SceneObject* o = party.Get())
                    scene->DestroyImmediate(o);
            PhysicsStep();
        }
    }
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

// A body's contact filter: a pair it turns down goes through without a response, velocities
// exactly as they were, and is still reported; a pair it accepts, and a body without a filter, meet
// as usual.
TEST_F(Contacts, AContactFilterLetsAPairThroughAndStillReportsIt) {
    struct Case {
        const char* name;
        CollisionDetectionMode mode;
        bool filter;
        bool accept;
        bool through;
    };
    const Case cases[] = {
        {"no filter", CollisionDetectionMode::DISCRETE, false, true, false},
        {"accepted", CollisionDetectionMode::DISCRETE, true, true, false},
        {"turned down", CollisionDetectionMode::DISCRETE, true, false, true},
        {"turned down, continuous", CollisionDetectionMode::CONTINUOUS, true, false, true},
        {"turned down, speculative", CollisionDetectionMode::CONTINUOUS_SPECULATIVE, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World().SetGravity({0, 0, 0});
        SceneObject* pane = Box("Pane", {0, 0, 3}, {2, 2, 0.3f});
        Body(pane).SetKinematic(true);
        auto* paneProbe = pane->AddComponent<ContactProbe>();
        SceneObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
        Body(ball).SetCollisionDetection(c.mode);
        Body(ball).SetAngularDrag(0);
        auto* ballProbe = ball->AddComponent<ContactProbe>();
        std::vector<std::string> asked;
        if (c.filter)
            Body(ball).SetContactFilter([&, accept = c.accept](const SceneObject& other) {
                asked.push_back(other.Name());
                return accept;
            });
        const Vec3 launch(0.1f, -0.2f, 30.0f);
        Body(ball).SetVelocity(launch);
        Body(ball).SetAngularVelocity({1, 2, 3});
        PhysicsStep(15);
        EXPECT_THAT(ballProbe->Kinds("enter"), ElementsAre("Pane"));
        EXPECT_THAT(paneProbe->Kinds("enter"), ElementsAre("Ball"));
        if (c.filter) {
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.front(), "Pane");
        }
        if (c.through) {
            EXPECT_EQ(Body(ball).Velocity(), launch) << "exactly";
            // Turning runs through the inertia each step: float rounding, no more.
            EXPECT_LT(glm::length(Body(ball).AngularVelocity() - Vec3(1, 2, 3)), 1e-5f);
            EXPECT_GT(ball->Position().z, 3.5f);
        } else {
            EXPECT_LT(Body(ball).Velocity().z, 0.0f) << "it bounces";
            EXPECT_LT(ball->Position().z, 3.0f);
        }
        DestroyImmediate(ball);
        DestroyImmediate(pane);
        PhysicsStep();
    }
}

} // namespace
} // namespace sb::testing
