#include "src/core/CreatureLook.h"

#include "engine/physics/BoxCollider.h"
#include "src/core/Boss.h"
#include "src/core/Cannon.h"
#include "tests/src/core/TargetsFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

// A boss of two breakable heads of three hits, dressed as a creature, with a cannon-like point
// to look at.
class CreatureLookTest : public TargetsTest {
protected:
    CreatureLookTest() {
        root = scene->CreateObject("Heads");
        root->SetPosition({0, 2, 17});
        root->SetActive(false);
        boss = root->AddComponent<Boss>();
        look = root->AddComponent<CreatureLook>();
        look->horns = 2;
        look->spikes = 3;
        look->crown = true;
        look->mouth = CreatureMouth::FANGS;
        look->deathFx = Effect("burst");
        root->SetActive(true);
        heads[0] = Target("Head_0", {-1, 3, 17}, true, 3, root, 2);
        heads[1] = Target("Head_1", {1, 3, 17}, true, 3, root, 2);
        for (HitTarget* h : heads) {
            h->Owner().SetLocalScale(Vec3(1.6f));
            for (const Ref<BrokenElem>& piece : h->Elems())
                piece->Owner().AddComponent<MeshRenderer>();
        }
        boss->Setup();
        Step(); // the look dresses the heads on its first frame
    }

    const CreatureLook::Dressed& Of(int i) const { return look->Heads().at(static_cast<std::size_t>(i)); }

    SceneObject* root = nullptr;
    Boss* boss = nullptr;
    CreatureLook* look = nullptr;
    HitTarget* heads[2] = {};
};

TEST_F(CreatureLookTest, DressesEveryHeadWithoutTouchingItsPhysicsOrCount) {
    ASSERT_EQ(look->Heads().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        HitTarget& head = *heads[i];
        const CreatureLook::Dressed& d = Of(i);
        ASSERT_NE(d.look.Get(), nullptr);
        EXPECT_EQ(d.look->Parent(), &head.Owner());
        EXPECT_EQ(d.eyes.size(), 2u);
        EXPECT_EQ(d.pupils.size(), 2u);
        // Its plain box is off, its pieces wear the creature's colour, and nothing it added collides.
        EXPECT_FALSE(head.renderer->Enabled());
        EXPECT_TRUE(head.keepMaterial);
        for (const Ref<BrokenElem>& piece : head.Elems())
            EXPECT_EQ(piece->GetComponent<MeshRenderer>()->SharedMaterial(), d.restMaterial.get());
        EXPECT_TRUE(d.look->GetComponentsInChildren<Collider>(true).empty());
        EXPECT_TRUE(d.look->GetComponentsInChildren<RigidBody>(true).empty());
        EXPECT_EQ(head.Owner().LocalScale(), Vec3(1.6f));
        EXPECT_EQ(head.RemainingHitCount(), 3);
    }
    EXPECT_EQ(boss->MaxLife(), 6);
    EXPECT_EQ(boss->CurrentLife(), 6);
}

TEST_F(CreatureLookTest, AHitFlashesSquashesAndCracksOnlyTheHeadHit) {
    const CreatureLook::Dressed& hit = Of(0);
    const CreatureLook::Dressed& other = Of(1);
    for (const Ref<SceneObject>& c : hit.cracks)
        EXPECT_FALSE(c->ActiveSelf());
    ASSERT_EQ(hit.cracks.size(), 2u);

    heads[0]->HandleHit(nullptr);
    EXPECT_EQ(hit.body->SharedMaterial(), look->FlashMaterial());
    EXPECT_NE(other.body->SharedMaterial(), look->FlashMaterial());
    Step();
    EXPECT_TRUE(hit.cracks[0]->ActiveSelf());
    EXPECT_FALSE(hit.cracks[1]->ActiveSelf());
    // Squashed: lower and wider than it stands at rest.
    EXPECT_LT(hit.look->LocalScale().y, 0.9f);
    EXPECT_GT(hit.look->LocalScale().x, 1.05f);
    EXPECT_GT(other.look->LocalScale().y, 0.95f);

    StepSeconds(CreatureLook::FlashSeconds + 0.05);
    EXPECT_EQ(hit.body->SharedMaterial(), hit.restMaterial.get());
    StepSeconds(1.5);
    EXPECT_NEAR(hit.look->LocalScale().y, 1.0f, 0.05f); // back to its breathing at rest

    heads[0]->HandleHit(nullptr);
    Step();
    EXPECT_TRUE(hit.cracks[1]->ActiveSelf());
    EXPECT_FALSE(other.cracks[0]->ActiveSelf());
}

TEST_F(CreatureLookTest, ABreakingHeadBurstsOnceAndLeavesTheOthersStanding) {
    for (int i = 0; i < 3; ++i)
        heads[0]->HandleHit(nullptr);
    ASSERT_TRUE(heads[0]->Dead());
    EXPECT_FALSE(Of(0).look->ActiveSelf());
    EXPECT_TRUE(Of(1).look->ActiveSelf());
    EXPECT_EQ(CountChildren(*root, "burst"), 1);
    // Its eyes, pupils, horns, spikes, crown and mouth fly apart, then are gone.
    EXPECT_GE(look->FlyingParts(), 10u);
    EXPECT_FALSE(heads[0]->HandleHit(nullptr));
    EXPECT_EQ(CountChildren(*root, "burst"), 1);
    EXPECT_EQ(boss->CurrentLife(), 3);
    StepSeconds(CreatureLook::BurstSeconds + 0.1);
    EXPECT_EQ(look->FlyingParts(), 0u);
    EXPECT_EQ(CountChildren(*root, "Eye"), 0);
}

// The pupils slide towards where the cannon is, whichever side of the face that is.
TEST_F(CreatureLookTest, PupilsFollowTheCannon) {
    SceneObject* cannon = scene->CreateObject("Cannon");
    cannon->AddComponent<Cannon>();
    struct Case {
        Vec3 at;
        float sx, sy; // expected sign of the pupils' offset (0: no check)
    };
    for (const Case& c : {Case{{-12, 3, 10}, -1, 0}, Case{{12, 3, 10}, 1, 0}, Case{{0, -8, 12}, 0, -1},
                          Case{{0, 14, 12}, 0, 1}}) {
        cannon->SetPosition(c.at);
        Step();
        const CreatureLook::Dressed& d = Of(1);
        for (std::size_t i = 0; i < 2; ++i) {
            const Vec3 off = d.pupils[i]->LocalPosition() - d.eyes[i]->LocalPosition();
            if (c.sx != 0) {
                EXPECT_GT(off.x * c.sx, 0.01f) << c.at.x;
            }
            if (c.sy != 0) {
                EXPECT_GT(off.y * c.sy, 0.01f) << c.at.y;
            }
            EXPECT_LE(glm::length(Vec2{off.x, off.y}), look->eyeSize * CreatureLook::PupilTravel + 1e-4f);
            EXPECT_LT(off.z, 0.0f); // in front of the eye
        }
    }
}

} // namespace
} // namespace sb::testing
