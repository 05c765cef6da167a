/*
 * Flies balls at glass, crates, bombs and pickups in a stepped physics scene and checks what is
 * left: hit counts, velocities, spawned effects, logged errors and whether an object still exists.
 * A test sets up the shared `explosion` and its targets first, then advances time with Step or
 * StepSeconds, then reads the results. Targets hang under `section`, where spawned effects are
 * counted, so one extra or missing explosion shows up as a wrong number. Velocities are compared
 * exactly where a ball must pass untouched, and against a loose bound where it must bounce.
 */
#include "engine/scene/Scene.h"
#include "src/core/BombBallPickup.h"
#include "src/core/MovingPickup.h"
#include "tests/src/core/TargetsFixture.h"

#include <string>
#include <vector>

namespace sb::testing {
namespace {

class ProjectileTest : public TargetsTest {
protected:
    // Created once the base fixture is constructed, because it needs `scene`. Effects are looked
    // for among its direct children, so targets must be given this parent for the counts to mean
    // anything.
    SceneObject* section = scene->CreateObject("Section");
};

// The glass counts the hit that breaks it and the ball flies on with its velocity exactly as it was
// (the contact gets no response); a hit that does not break it bounces the ball as any contact does.
TEST_F(ProjectileTest, PlainBallFliesOnThroughTheGlassItBreaks) {
    // Gravity keeps changing the vertical speed, so the launch velocity cannot serve as the
    // expected value here; the twin ball supplies it.
    world->SetGravity({0, -9.81f, 0});
    for (const CollisionDetectionMode mode :
         {CollisionDetectionMode::DISCRETE, CollisionDetectionMode::CONTINUOUS}) {
        SCOPED_TRACE(static_cast<int>(mode));
        detection = mode;
        auto* glass = Target("Glass", {0, 0, 4}, true, 1, section);
        glass->canMove = false;
        int hits = 0;
        glass->onHit.AddListener([&hits] { ++hits; });
        glass->Activate();
        // In 0.5 s at 20 units a second the ball covers 10 units, enough to pass the glass at z 4
        // and the z 8 checked below.
        const Vec3 launch(0.5f, 1.0f, 20);
        ThrownObject* ball = Ball({0, 0, 0}, launch);
        // Its twin flies the same way where there is no glass.
        ThrownObject* twin = Ball({-5, 0, 0}, launch);
        StepSeconds(0.5);
        EXPECT_TRUE(glass->Dead());
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(glass->RemainingHitCount(), 0);
        // Exact equality is fair because both balls start with the same velocity and live through
        // the same steps; even a slight contact response would separate them.
        EXPECT_EQ(ball->body->Velocity(), twin->body->Velocity()) << "as if the glass had not been there";
        EXPECT_GT(ball->Owner().Position().z, 8.0f);
        DestroyImmediate(&ball->Owner());
        DestroyImmediate(&twin->Owner());
        DestroyImmediate(&glass->Owner());
        Step();
    }
}

// The thinnest glass the sections use (0.2) is still met by a ball let through it: at its speed its
// steps are shorter than the pane and the ball together, so one of them overlaps the pane and the hit
// counts, whatever the phase of the steps when it arrives.
TEST_F(ProjectileTest, ThinGlassCountsTheBallThatFliesThroughItAtEveryPhase) {
    const float speed = 30;
    for (int phase = 0; phase < 12; ++phase) {
        SCOPED_TRACE(phase);
        auto* glass = Target("Glass", {0, 0, 4}, true, 1, section);
        glass->Owner().SetLocalScale({1, 1, 0.2f});
        glass->Activate();
        // A 0.02 s step at speed 30 covers 0.6 units, and the start moves by a twelfth of that
        // each time: phase 0 starts at z 0, phase 3 at 0.15, phase 11 at 0.55. Together they
        // sample the places within a step where the ball can meet the pane.
        ThrownObject* ball = Ball({0, 0, speed * 0.02f * static_cast<float>(phase) / 12.0f}, {0, 0, speed});
        StepSeconds(0.3);
        EXPECT_TRUE(glass->Dead());
        EXPECT_EQ(ball->body->Velocity(), Vec3(0, 0, speed));
        DestroyImmediate(&ball->Owner());
        DestroyImmediate(&glass->Owner());
        Step();
    }
}

// Only the hit that brings the count to zero lets the ball through. The first takes it from 2 to 1
// and must bounce; the second breaks the glass and must keep its full launch velocity.
TEST_F(ProjectileTest, GlassThatTakesTwoHitsBouncesTheFirstBallAndLetsTheSecondThrough) {
    auto* glass = Target("Glass", {0, 0, 4}, true, 2, section);
    glass->canMove = false;
    glass->Activate();
    ThrownObject* first = Ball({0, 0, 0}, {0, 0, 20});
    StepSeconds(0.5);
    EXPECT_FALSE(glass->Dead());
    EXPECT_EQ(glass->RemainingHitCount(), 1);
    EXPECT_LT(first->body->Velocity().z, 1.0f) << "an ordinary contact";
    // The first ball is removed so that it cannot get in the way of the second, which flies the
    // same line.
    DestroyImmediate(&first->Owner());
    ThrownObject* second = Ball({0, 0, 0}, {0, 0, 20});
    StepSeconds(0.5);
    EXPECT_TRUE(glass->Dead());
    EXPECT_EQ(second->body->Velocity(), Vec3(0, 0, 20));
}

// The crate is not breakable, so its count can run down to 0 without it dying. A count of zero
// alone must therefore not let the ball through.
TEST_F(ProjectileTest, BallThatDoesNotBreakItsTargetBounces) {
    auto* crate = Target("Crate", {0, 0, 4}, false, 1, section);
    crate->canMove = false;
    crate->Activate();
    ThrownObject* ball = Ball({0, 0, 0}, {0, 0, 20});
    StepSeconds(0.5);
    EXPECT_FALSE(crate->Dead());
    EXPECT_EQ(crate->RemainingHitCount(), 0);
    EXPECT_LT(ball->body->Velocity().z, 1.0f);
}

TEST_F(ProjectileTest, ExplosiveBallIgnoresTheGroundAndExplodesOnItsFirstLiveTarget) {
    explosion->explosionRadius = 3;
    explosion->explosionForce = 5;
    explosion->explosionFx = Effect("Boom");
    SceneObject* ground = Box("Ground", {0, -1, 2}, section, false);
    ground->GetComponent<BoxCollider>()->SetSize({4, 1, 4});
    auto* crate = Target("Crate", {0, 0, 6}, false, 1, section);
    crate->Activate();

    // Down onto the ground first, bouncing on towards the crate.
    ThrownObject* ball = Ball({0, 0.5f, 0}, {0, -3, 14}, true);
    // A Ref tests false once its object is destroyed. The ball is expected to vanish during the
    // steps below, so from here on it is asked about only through this Ref.
    Ref<SceneObject> alive(&ball->Owner());
    Step(4);
    ASSERT_TRUE(alive) << "the ground does not set it off";
    StepSeconds(1.0);
    EXPECT_FALSE(alive) << "gone after exploding";
    EXPECT_EQ(crate->RemainingHitCount(), 0) << "the contact counted one hit";
    EXPECT_FALSE(crate->Dead());
    // Unlike the crate in the bounce test, this one keeps its freedom to move, otherwise the push
    // could not be seen in its velocity.
    EXPECT_GT(glm::length(crate->body->Velocity()), 0.1f) << "the explosion pushed it";
}

struct ChainCase {
    // Passed on as triggerBombDelay. With 0 the whole chain runs inside the first ChainTrigger
    // call; with 0.1 only the first bomb dies there and the others follow as time is stepped.
    float delay;
    int deadInTheFirstFrame; // of three bombs one unit apart, each reaching only its neighbour
};

class BombChainTest : public ProjectileTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(BombChainTest, EachBombExplodesOnceDepthFirst) {
    // The bombs stand at x 0, 1 and 2, so a radius of 1.5 reaches a neighbour 1 unit away but not
    // the bomb 2 units away. Bomb2 can thus only be set off through Bomb1.
    explosion->explosionRadius = 1.5f;
    explosion->triggerBombRadius = 1.5f;
    explosion->triggerBombDelay = GetParam().delay;
    explosion->explosionFx = Effect("Boom");
    std::vector<std::string> deaths;
    std::vector<Bomb*> bombs;
    for (int i = 0; i < 3; ++i) {
        auto* b = Target<Bomb>("Bomb" + std::to_string(i), {static_cast<float>(i), 0, 0}, true, 1, section);
        b->explosionDef = AssetRef<ExplosionDef>(explosion, "defs/explosion");
        b->onDeath.AddListener([&deaths, b] { deaths.push_back(b->Owner().Name()); });
        bombs.push_back(b);
    }
    Step(1);
    bombs[0]->ChainTrigger(0);
    // Read with no Step after the trigger, so it counts just the deaths that happened within the
    // call itself.
    EXPECT_EQ(static_cast<int>(deaths.size()), GetParam().deadInTheFirstFrame);
    StepSeconds(1.0);
    // Bomb1 also lies within reach of Bomb2's explosion, so comparing the whole list shows that a
    // dead bomb is not set off again from behind.
    EXPECT_EQ(deaths, (std::vector<std::string>{"Bomb0", "Bomb1", "Bomb2"}));
    EXPECT_EQ(CountChildren(*section, "Boom"), 3) << "one explosion each";
}

INSTANTIATE_TEST_SUITE_P(Delay, BombChainTest, ::testing::Values(ChainCase{0.1f, 1}, ChainCase{0, 3}));

TEST_F(ProjectileTest, EveryHitOnALiveTargetSparksBesideItAndExplosionsPlayAtTheirRadius) {
    SceneObject* ground = Box("Ground", {0, -1, 2}, section, false);
    ground->GetComponent<BoxCollider>()->SetSize({4, 1, 4});
    auto* glass = Target("Glass", {0, 0, 6}, true, 2, section);
    glass->canMove = false;
    glass->Activate();
    ThrownObject* ball = Ball({0, 0.5f, 0}, {0, -3, 14});
    ball->hitFx = Effect("Spark");
    StepSeconds(1.0);
    EXPECT_EQ(glass->RemainingHitCount(), 1);
    EXPECT_EQ(CountChildren(*section, "Spark"), 1)
        << "the ground gives no spark; the glass one, left beside it";
    // An effect parented to the ball would travel with it and disappear when it is destroyed.
    EXPECT_EQ(CountChildren(ball->Owner(), "Spark"), 0);

    explosion->explosionRadius = 7.5f;
    explosion->explosionFx = Effect("Boom");
    explosion->explosionFx->GetComponent<FX>()->scalable = true;
    explosion->ExplodeAt({0, 0, 6}, glass->Owner());
    // Asserted before the loop, which would otherwise pass without checking a scale if no effect
    // had been spawned.
    ASSERT_EQ(CountChildren(*section, "Boom"), 1);
    for (const auto& c : section->Children()) {
        // With a start position of 0, rfind can match only at the beginning, so this accepts names
        // that start with "Boom", whatever follows.
        if (c->Name().rfind("Boom", 0) == 0) {
            EXPECT_NEAR(c->LocalScale().x, 2.5f, 1e-5f) << "7.5 over the 3 its effects are drawn for";
        }
    }
}

// Two ways to explode compete: the pending 0.5 s trigger and a direct hit after two steps. The hit
// wins at once, and stepping 1 s, well past the delay, must add neither a death nor an effect.
TEST_F(ProjectileTest, BombBrokenDuringItsDelayExplodesOnlyOnce) {
    explosion->explosionFx = Effect("Boom");
    auto* bomb = Target<Bomb>("Bomb", {0, 0, 0}, true, 1, section);
    bomb->explosionDef = AssetRef<ExplosionDef>(explosion, "defs/explosion");
    int deaths = 0;
    bomb->onDeath.AddListener([&deaths] { ++deaths; });
    bomb->ChainTrigger(0.5f);
    Step(2);
    EXPECT_TRUE(bomb->HandleHit(nullptr));
    EXPECT_EQ(CountChildren(*section, "Boom"), 1);
    StepSeconds(1.0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(CountChildren(*section, "Boom"), 1);
    bomb->ChainTrigger(0);
    EXPECT_EQ(deaths, 1) << "a dead bomb ignores triggers";
}

// A missing explosionDef must not keep the bomb alive: the hit still kills it, and the error names
// the object so that its setup can be found.
TEST_F(ProjectileTest, BombWithoutExplosionDiesAndSaysSo) {
    auto* bomb = Target<Bomb>("Dud", {0, 0, 0}, true, 1, section);
    EXPECT_TRUE(bomb->HandleHit(nullptr));
    EXPECT_TRUE(bomb->Dead());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "The bomb Dud has no explosionDef: it dies without exploding"));
}

// The bomb gets a working explosion, so a count of zero means the explosion was skipped and not
// that it had nothing to show. It dies from its position at x 60, without a hit.
TEST_F(ProjectileTest, BombThatFallsDiesWithoutExploding) {
    explosion->explosionFx = Effect("Boom");
    auto* bomb = Target<Bomb>("Bomb", {60, 0, 0}, false, 1, section);
    bomb->explosionDef = AssetRef<ExplosionDef>(explosion, "defs/explosion");
    Step(2);
    EXPECT_TRUE(bomb->Dead());
    EXPECT_EQ(CountChildren(*section, "Boom"), 0);
}

TEST_F(ProjectileTest, PushWithoutFalloffIsTheSameAtTheEdge) {
    for (bool reduce : {false, true}) {
        explosion->explosionRadius = 4;
        explosion->explosionForce = 10;
        explosion->explosionReduceWithDist = reduce;
        SceneObject* root = scene->CreateObject(reduce ? "Reduced" : "Full");
        // The second pair stands 100 units higher, far beyond the radius of 4, so the boxes left
        // from the first pass cannot affect it.
        root->SetPosition({0, reduce ? 100.0f : 0.0f, 0});
        const Vec3 c = root->Position();
        SceneObject* near = Box("Near", c + Vec3(1, 0, 0), root);
        // At 3.4 the small box lies well inside the radius of 4 yet far enough out for falloff to
        // cut its speed to less than half that of the box at 1.
        SceneObject* edge = Box("Edge", c + Vec3(3.4f, 0, 0), root);
        near->GetComponent<BoxCollider>()->SetSize(Vec3(0.2f));
        edge->GetComponent<BoxCollider>()->SetSize(Vec3(0.2f));
        Step(1);
        explosion->ExplodeAt(c, *root);
        // The speeds are read straight after ExplodeAt with no Step between, so they show the push
        // before the simulation can alter it.
        const float vNear = glm::length(near->GetComponent<RigidBody>()->Velocity());
        const float vEdge = glm::length(edge->GetComponent<RigidBody>()->Velocity());
        EXPECT_GT(vNear, 0.1f);
        if (reduce)
            EXPECT_LT(vEdge, vNear * 0.5f);
        else
            EXPECT_NEAR(vEdge, vNear, vNear * 0.01f);
    }
}

TEST_F(ProjectileTest, PickupTakenByABallRaisesOnceStopsFlyingAndExplodes) {
    auto pickupDef = std::make_shared<ExplosionDef>();
    pickupDef->explosionFx = Effect("Pop");
    SceneObject* o = scene->CreateObject("Pickup", section);
    // Kept inactive until its components and their fields are all in place, then switched on.
    o->SetActive(false);
    o->AddComponent<SphereCollider>();
    auto* body = o->AddComponent<RigidBody>();
    auto* moving = o->AddComponent<MovingPickup>();
    // The waypoints all share z 5, so z must stay there wherever the flight has got to.
    moving->positions = {{-2, 2, 5}, {2, 2, 5}, {0, 3, 5}};
    moving->maxSpeed = 3;
    moving->smoothTime = 0.5f;
    auto* pickup = o->AddComponent<BombBallPickup>();
    pickup->body = Ref<RigidBody>(body);
    pickup->breakable = true;
    pickup->pickupFx = Effect("Sparkle");
    pickup->pickupExplosion = AssetRef<ExplosionDef>(pickupDef, "defs/pickup_explosion");
    o->SetActive(true);
    int taken = 0;
    pickup->onPickup.AddListener([&taken] { ++taken; });

    Step(30);
    const Vec3 flown = o->Position();
    EXPECT_NEAR(flown.z, 5.0f, 0.01f) << "flying between its waypoints";
    // Never set up by a section: the first hit takes it.
    EXPECT_TRUE(pickup->HandleHit(nullptr));
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(pickup->Dead());
    EXPECT_EQ(CountChildren(*section, "Sparkle"), 1);
    EXPECT_EQ(CountChildren(*section, "Pop"), 1);
    Step(5);
    EXPECT_EQ(o->GetComponent<MovingPickup>(), nullptr);
    EXPECT_EQ(o->Position(), flown) << "stopped where it was taken";
    // A pickup already taken refuses the next hit, and onPickup is not raised again.
    EXPECT_FALSE(pickup->HandleHit(nullptr));
    EXPECT_EQ(taken, 1);
}

TEST_F(ProjectileTest, PickupWithTooFewWaypointsStaysPut) {
    SceneObject* o = scene->CreateObject("Pickup", section);
    o->SetPosition({1, 2, 3});
    // A single waypoint gives no path to fly. The object keeps its own position instead of jumping
    // to {5, 5, 5}.
    o->AddComponent<MovingPickup>()->positions = {{5, 5, 5}};
    Step(10);
    EXPECT_EQ(o->Position(), Vec3(1, 2, 3));
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "MovingPickup on Pickup needs at least two positions"));
}

TEST_F(ProjectileTest, BallThatLeavesThePlayAreaIsReclaimed) {
    // At 30 units a second the ball is near z 48 after 0.1 s, still inside, and would be near 57
    // after 0.4 s, so it crosses the limit between the two checks.
    ThrownObject* ball = Ball({0, 0, 45}, {0, 0, 30});
    Ref<SceneObject> alive(&ball->Owner());
    StepSeconds(0.1);
    ASSERT_TRUE(alive);
    StepSeconds(0.3);
    EXPECT_FALSE(alive) << "past 50 units from the origin";
}

TEST_F(ProjectileTest, ExplosiveBallWithoutExplosionStillGoesAway) {
    auto* crate = Target("Crate", {0, 0, 3}, false, 1, section);
    crate->Activate();
    ThrownObject* ball = Ball({0, 0, 0}, {0, 0, 15}, true);
    // Clears the definition after the ball is made explosive. The ball must still be destroyed on
    // contact, or it would stay in play with nothing left to remove it.
    ball->explosionDef = {};
    Ref<SceneObject> alive(&ball->Owner());
    StepSeconds(0.5);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "The explosive ball Ball has no explosionDef"));
}

} // namespace
} // namespace sb::testing
