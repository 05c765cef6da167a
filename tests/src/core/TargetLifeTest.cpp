/*
 * Follows single targets from set-up through hits to death, with listeners counting the hit and
 * death events. Breakable targets wear down and fall into pieces, solid ones only register hits
 * and die by falling or leaving the play area. The tests build their targets with the shared
 * fixture, then call HandleHit, deliver contacts by hand or step the physics, depending on which
 * path to death or effect they check. Effects and debris are counted as named children of their
 * parent.
 */
#include "engine/scene/Scene.h"
#include "src/core/FallZone.h"
#include "src/core/PlayAreaConstants.h"
#include "tests/src/core/TargetsFixture.h"

#include <cmath>
#include <limits>

namespace sb::testing {
namespace {

struct Counts {
    int hits = 0;
    int deaths = 0;
};

// The listeners share the counters, but they go away with the target. The static list keeps every
// set of counters until the program ends, so the returned reference can still be read after the
// target has been destroyed, as the fall zone test does.
Counts& Watch(HitTarget& t) {
    auto counts = std::make_shared<Counts>();
    t.onHit.AddListener([counts] { ++counts->hits; });
    t.onDeath.AddListener([counts] { ++counts->deaths; });
    static std::vector<std::shared_ptr<Counts>> keep;
    keep.push_back(counts);
    return *counts;
}

class TargetLifeTest : public TargetsTest {
protected:
    // A plain object without a Section component. It only serves as the targets' parent, and
    // effects are counted beneath it.
    SceneObject* section = scene->CreateObject("Section");
};

struct DebrisCase {
    bool everyHit;
    int debrisAfterTwoHits; // shown copies of the two hidden pieces
};

class BreakableDebrisTest : public TargetLifeTest, public ::testing::WithParamInterface<DebrisCase> {};

// The target takes three hits and owns two hidden pieces. With debris on every hit, two hits leave
// 2 x 2 = 4 visible copies; otherwise there are none. The originals stay hidden and inactive until
// the third hit releases them.
TEST_P(BreakableDebrisTest, WearsDownThenBreaksIntoItsOwnPieces) {
    auto* glass = Target("Glass", {0, 0, 0}, true, 3, section, 2);
    glass->brokenElemOnEveryHit = GetParam().everyHit;
    glass->hitFx = Effect("Shards");
    Counts& c = Watch(*glass);
    ASSERT_EQ(glass->Elems().size(), 2u);
    EXPECT_FALSE(glass->Elems()[0]->Owner().ActiveSelf()) << "hidden until released";

    EXPECT_TRUE(glass->HandleHit(nullptr));
    EXPECT_TRUE(glass->HandleHit(nullptr));
    EXPECT_EQ(c.hits, 2);
    EXPECT_EQ(c.deaths, 0);
    EXPECT_EQ(CountChildren(glass->Owner(), "Piece"), GetParam().debrisAfterTwoHits);
    EXPECT_EQ(CountChildren(*section, "Shards"), 2) << "an effect on every hit";
    EXPECT_FALSE(glass->Elems()[0]->Activated());

    EXPECT_TRUE(glass->HandleHit(nullptr));
    EXPECT_EQ(c.hits, 3);
    EXPECT_EQ(c.deaths, 1);
    EXPECT_TRUE(glass->Dead());
    // The broken target's object remains alive, so its renderer and collider are switched off
    // instead; its pieces take over with dynamic bodies and colliders of their own.
    EXPECT_FALSE(glass->renderer->Enabled());
    EXPECT_FALSE(glass->GetComponent<BoxCollider>()->Enabled());
    for (const auto& elem : glass->Elems()) {
        EXPECT_TRUE(elem->Activated());
        EXPECT_TRUE(elem->Owner().ActiveSelf());
        EXPECT_FALSE(elem->Body()->IsKinematic());
        EXPECT_TRUE(elem->GetComponent<BoxCollider>()->Enabled());
    }

    // A hit on a dead target is refused: it returns false, fires no event and does not take the
    // count below 0.
    EXPECT_FALSE(glass->HandleHit(nullptr));
    EXPECT_EQ(c.hits, 3);
    EXPECT_EQ(c.deaths, 1);
    EXPECT_EQ(glass->RemainingHitCount(), 0);

    // Every piece, the debris included, shrinks away in two seconds; the broken target stays.
    StepSeconds(2.1);
    EXPECT_EQ(CountChildren(glass->Owner(), "Piece"), 0);
    EXPECT_TRUE(glass->IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Debris, BreakableDebrisTest,
                         ::testing::Values(DebrisCase{true, 4}, DebrisCase{false, 0}));

// A solid target keeps accepting hits after its count runs out, so five hits on a count of 1 leave
// 1 - 5 = -4 without killing it.
TEST_F(TargetLifeTest, SolidTargetCountsHitsAndDiesOnlyInAFallZone) {
    auto* crate = Target("Crate", {0, 0, 0}, false, 1, section);
    Counts& c = Watch(*crate);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(crate->HandleHit(nullptr));
    EXPECT_FALSE(crate->Dead());
    EXPECT_EQ(crate->RemainingHitCount(), -4);
    EXPECT_EQ(c.hits, 5);

    // Not yet activated: a fall zone it sits in does nothing.
    SceneObject* zone = Box("Zone", {0, 0, 0}, section, false);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    zone->GetComponent<BoxCollider>()->SetSize({10, 1, 10});
    zone->AddComponent<FallZone>();
    Step(3);
    EXPECT_FALSE(crate->Dead());

    // Activated and knocked into the zone below.
    zone->SetPosition({0, -5, 0});
    crate->Activate();
    EXPECT_FALSE(crate->body->IsKinematic());
    // There is no gravity, so this speed alone carries the crate down. Its centre reaches the
    // zone's top at -4.5 after 0.225 s, about 14 of the 30 steps, and the rest catch it partway
    // through shrinking.
    crate->body->SetVelocity({0, -20, 0});
    Step(30);
    EXPECT_TRUE(crate->Dead());
    EXPECT_EQ(c.deaths, 1);
    const float scale = crate->Owner().LocalScale().x;
    EXPECT_GT(scale, 0.4f);
    EXPECT_LT(scale, 1.0f);
    // This reference turns false once its target is destroyed, so it can be tested where the raw
    // pointer could not be used any more.
    const Ref<HitTarget> alive(crate);
    StepSeconds(2.0);
    EXPECT_FALSE(alive) << "shrunk away and destroyed";
    EXPECT_EQ(c.deaths, 1);
}

struct AreaCase {
    Vec3 position;
    bool dies;
};

class PlayAreaTest : public TargetLifeTest, public ::testing::WithParamInterface<AreaCase> {};

// The crate is never activated, so unlike a fall zone the play area limit also applies to targets
// that are still waiting.
TEST_P(PlayAreaTest, LeavingThePlayAreaKills) {
    auto* crate = Target("Crate", GetParam().position, false, 1, section);
    Counts& c = Watch(*crate);
    Step(2);
    EXPECT_EQ(crate->Dead(), GetParam().dies);
    EXPECT_EQ(c.deaths, GetParam().dies ? 1 : 0);
}

// The limit itself is still inside: a distance of 50 lives and 50.01 dies, on any side. Every
// ordered comparison with NaN is false, so a plain "distance greater than limit" check would let
// the last case live; it has to count as outside.
INSTANTIATE_TEST_SUITE_P(Limit, PlayAreaTest,
                         ::testing::Values(AreaCase{{PlayAreaConstants::projMaxDist, 0, 0}, false},
                                           AreaCase{{0, 0, -50.0f}, false}, AreaCase{{50.01f, 0, 0}, true},
                                           AreaCase{{0, -50.01f, 0}, true},
                                           AreaCase{{std::numeric_limits<float>::quiet_NaN(), 0, 0}, true}));

// Exposes the contact callback so a contact of an exact speed can be delivered.
class ContactTarget : public HitTarget {
    SB_OBJECT(ContactTarget, HitTarget)
public:
    using HitTarget::OnCollisionEnter;
};

// The comparison is strict: a contact at exactly the threshold plays nothing, and one slightly
// faster plays one effect. Contacts never use up hits, so the count is still 2 at the end.
TEST_F(TargetLifeTest, OnlyContactsFasterThanTheThresholdPlayTheHitEffect) {
    auto* glass = Target<ContactTarget>("Glass", {0, 0, 0}, true, 2, section);
    glass->hitFx = Effect("Clink");
    SceneObject* neighbour = Box("Neighbour", {3, 0, 0}, section);
    Collision contact;
    contact.object = Ref<SceneObject>(neighbour);

    contact.relativeVelocity = {glass->hitMinMag, 0, 0};
    glass->OnCollisionEnter(contact);
    EXPECT_EQ(CountChildren(*section, "Clink"), 0);
    contact.relativeVelocity = {glass->hitMinMag + 0.01f, 0, 0};
    glass->OnCollisionEnter(contact);
    EXPECT_EQ(CountChildren(*section, "Clink"), 1);

    // A ball's contact is the ball's business, whatever its speed.
    ThrownObject* ball = Ball({0, 10, 0}, {0, 0, 0});
    contact.object = Ref<SceneObject>(&ball->Owner());
    contact.relativeVelocity = {30, 0, 0};
    glass->OnCollisionEnter(contact);
    EXPECT_EQ(CountChildren(*section, "Clink"), 1);
    EXPECT_EQ(glass->RemainingHitCount(), 2);
}

TEST_F(TargetLifeTest, SetupScalesTheMassAndActivationSleeps) {
    def->targetsMassModifier = 2;
    SceneObject* o = scene->CreateObject("Big", section);
    o->SetActive(false);
    o->SetLocalScale({2, 1, 3});
    o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<RigidBody>();
    body->SetMass(1.5f);
    auto* t = o->AddComponent<HitTarget>();
    t->body = Ref<RigidBody>(body);
    o->SetActive(true);
    EXPECT_TRUE(body->IsKinematic()) << "kinematic from creation";
    t->Setup(def.get());
    // The mass is multiplied by the definition's modifier and by the product of the scale's axes:
    // 1.5 x 2 x (2 x 1 x 3) = 18.
    EXPECT_FLOAT_EQ(body->Mass(), 1.5f * 2 * 6);
    t->Activate();
    EXPECT_TRUE(t->Active());
    EXPECT_FALSE(body->IsKinematic());
    // The body is dynamic but asleep, so activation alone does not set it in motion.
    EXPECT_TRUE(body->IsSleeping());

    auto* still = Target("Still", {5, 0, 0}, false, 1, section);
    // A target that may not move stays kinematic even after activation.
    still->canMove = false;
    still->Activate();
    EXPECT_TRUE(still->body->IsKinematic());
}

// There is no body, renderer, collider or piece here, so set-up, activation, death and the frames
// after it must each cope with missing references.
TEST_F(TargetLifeTest, TargetWithoutReferencesIsSafe) {
    SceneObject* o = scene->CreateObject("Bare", section);
    auto* t = o->AddComponent<HitTarget>();
    t->breakable = true;
    t->Setup(def.get());
    t->Activate();
    EXPECT_TRUE(t->HandleHit(nullptr));
    EXPECT_TRUE(t->Dead());
    Step(2);
}

} // namespace
} // namespace sb::testing
