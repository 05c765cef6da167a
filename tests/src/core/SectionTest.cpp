/*
 * Builds small sections in memory and checks how they end, how a boss takes over that decision,
 * and how groups, platforms and targets start moving. A section test first assembles groups,
 * targets and bosses under an inactive root, then calls Live, and only then hits targets or steps
 * frames. Hits go straight to HandleHit, so no ball has to fly. The second suite needs no section:
 * it drives moving platforms, random placement and the boss health bar on their own objects.
 */
#include "src/core/Section.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Scene.h"
#include "src/core/Boss.h"
#include "src/core/HitCountOverride.h"
#include "src/core/MovingPlatform.h"
#include "src/core/Randomizer.h"
#include "src/core/TargetsGroup.h"
#include "src/core/UIBossHp.h"
#include "src/core/Wall.h"
#include "tests/src/core/TargetsFixture.h"

namespace sb::testing {
namespace {

class SectionTest : public TargetsTest {
protected:
    SectionTest() {
        root = scene->CreateObject("Section");
        // Kept off until Live, so that a test can add groups, walls and override components before
        // the section runs.
        root->SetActive(false);
        section = root->AddComponent<Section>();
    }

    // Without a parent the group goes under the section root. Targets are added to it afterwards,
    // by passing the returned object as their parent.
    SceneObject* Group(const std::string& name, const Vec3& pos, SceneObject* parent = nullptr) {
        SceneObject* g = scene->CreateObject(name, parent ? parent : root);
        g->SetPosition(pos);
        g->AddComponent<TargetsGroup>();
        return g;
    }

    // Call this after the whole tree is built: the root wakes first, then the section gets its
    // definition, then it warms up. Changes to def, such as the entry duration, must also come
    // before it.
    void Live() {
        root->SetActive(true);
        section->Setup(def.get());
        section->Warmup();
    }

    SceneObject* root = nullptr;
    Section* section = nullptr;
};

// The target of the second group is hit first, so one group is finished while the other still
// stands. That tells "every group" apart from "any group".
TEST_F(SectionTest, EndsWhenEveryGroupHasEnded) {
    SceneObject* g1 = Group("G1", {0, 0, 0});
    SceneObject* g2 = Group("G2", {5, 0, 0});
    auto* a = Target("A", {0, 0, 0}, true, 1, g1);
    auto* b = Target("B", {5, 0, 0}, true, 1, g2);
    Live();
    ASSERT_EQ(section->TargetsGroups().size(), 2u);
    EXPECT_EQ(section->TargetsGroups()[0]->Targets().size(), 1u);
    EXPECT_FALSE(section->IsEnded());
    b->HandleHit(nullptr);
    EXPECT_FALSE(section->IsEnded()) << "one target of the first group lives";
    a->HandleHit(nullptr);
    EXPECT_TRUE(section->IsEnded());
}

// A group with no targets counts as ended, so there is nothing to wait for. End is then called
// with neither targets nor a boss to act on, and has to get through that.
TEST_F(SectionTest, SectionWithoutTargetsHasEndedAtOnce) {
    Group("Empty", {0, 0, 0});
    Live();
    EXPECT_TRUE(section->IsEnded());
    section->End();
}

// The boss's life is the sum of its heads' hit counts, 2 + 2 = 4, and the guard's single hit is
// not part of it. Three hits on the first head take only 2, leaving 2; one on the second leaves 1,
// and the next brings the boss to 0 and ends the section.
TEST_F(SectionTest, BossLifeDecidesABossSection) {
    SceneObject* g = Group("Guards", {0, 0, 0});
    auto* guard = Target("Guard", {0, 0, 0}, true, 1, g);
    SceneObject* bossRoot = scene->CreateObject("Boss", root);
    auto* boss = bossRoot->AddComponent<Boss>();
    auto* h1 = Target("Head1", {0, 3, 0}, true, 2, bossRoot);
    auto* h2 = Target("Head2", {1, 3, 0}, true, 2, bossRoot);
    Live();
    ASSERT_EQ(section->GetBoss(), boss);
    EXPECT_EQ(boss->MaxLife(), 4);
    guard->HandleHit(nullptr);
    EXPECT_FALSE(section->IsEnded()) << "the guards are down, the boss still lives";
    h1->HandleHit(nullptr);
    h1->HandleHit(nullptr);
    h1->HandleHit(nullptr); // a dead head takes no more
    h2->HandleHit(nullptr);
    EXPECT_EQ(boss->CurrentLife(), 1);
    EXPECT_FALSE(boss->IsDefeated());
    h2->HandleHit(nullptr);
    EXPECT_TRUE(boss->IsDefeated());
    EXPECT_TRUE(section->IsEnded());
}

// The guard is never hit, so by the rule for groups the section would go on. With no heads the
// maximum life is 0, which already counts as defeat, and the boss's state outweighs the standing
// guard.
TEST_F(SectionTest, BossAtZeroEndsTheSectionWhileOthersStand) {
    SceneObject* g = Group("Guards", {0, 0, 0});
    Target("Guard", {0, 0, 0}, true, 1, g);
    SceneObject* bossRoot = scene->CreateObject("Boss", root);
    bossRoot->AddComponent<Boss>();
    Live();
    EXPECT_EQ(section->GetBoss()->MaxLife(), 0);
    EXPECT_TRUE(section->IsEnded()) << "a boss without heads counts as defeated";
}

// The head is never hit here: ending the section is what brings the boss down. The shell is the
// wall's main renderer and must disappear, while the chunk below the same wall must be released as
// a broken piece.
TEST_F(SectionTest, KillingTheBossDropsWallsReleasesPiecesAndExplodes) {
    SceneObject* bossRoot = scene->CreateObject("Boss", root);
    auto* boss = bossRoot->AddComponent<Boss>();
    explosion->explosionFx = Effect("Blast");
    boss->deathExplosion = AssetRef<ExplosionDef>(explosion, "defs/boss_death");
    SceneObject* wallObj = scene->CreateObject("Armour", bossRoot);
    SceneObject* shell = Box("Shell", {0, 1, 0}, wallObj, false);
    wallObj->AddComponent<Wall>()->mainRenderer = Ref<MeshRenderer>(shell->GetComponent<MeshRenderer>());
    SceneObject* chunk = Box("Chunk", {0, 2, 0}, wallObj);
    auto* elem = chunk->AddComponent<BrokenElem>();
    elem->startVisible = false;
    Target("Head", {0, 3, 0}, true, 1, bossRoot);
    Live();
    // The pieces are hidden during the first frame and not by Live, so a frame has to pass before
    // the chunk can be checked.
    Step(1);
    EXPECT_FALSE(chunk->ActiveSelf()) << "the boss hides its pieces on its first frame";
    section->End();
    EXPECT_FALSE(shell->ActiveSelf());
    EXPECT_TRUE(elem->Activated());
    // The blast is counted among the direct children of the section root, so it must be placed
    // there and not under the boss.
    EXPECT_EQ(CountChildren(*root, "Blast"), 1);
}

// The override sits on the target's parent, not on the target itself. Straight after Live the
// count is still the 1 given by the helper; the override takes effect in the first frame and
// raises both the set count and the remaining count to 4.
TEST_F(SectionTest, HitCountOverrideWinsOverTheSetUp) {
    SceneObject* g = Group("G", {0, 0, 0});
    SceneObject* holder = scene->CreateObject("Holder", g);
    holder->AddComponent<HitCountOverride>()->hitCount = 4;
    auto* t = Target("T", {0, 0, 0}, true, 1, holder);
    Live();
    EXPECT_EQ(t->RemainingHitCount(), 1);
    Step(1);
    EXPECT_EQ(t->hitCount, 4);
    EXPECT_EQ(t->RemainingHitCount(), 4);
}

// The group is placed at its final height of 5 and the entry starts 20 lower, at -15. The target
// keeps its offset of 1 and so starts at -14.
TEST_F(SectionTest, GroupRisesFromTwentyBelowAndThenStays) {
    def->groupEntryDuration = 0.25f;
    SceneObject* g = Group("G", {0, 5, 0});
    auto* t = Target("T", {0, 6, 0}, false, 1, g);
    Live();
    EXPECT_FLOAT_EQ(g->GetComponent<TargetsGroup>()->entryDuration, 0.25f);
    Step(1);
    EXPECT_NEAR(g->Position().y, -15.0f, 1e-4f);
    EXPECT_NEAR(t->Owner().Position().y, -14.0f, 1e-4f) << "the targets rise with their group";
    Step(8); // 8/60 s into the quarter second
    // Eight frames are 0.133 s, or 0.533 of the entry, which gives -15 + 10.67 = -4.33. The next
    // 0.15 s carry the time past 0.25 s, and the group must stop at exactly 5.
    EXPECT_NEAR(g->Position().y, -15.0f + 20.0f * (8.0f / 60.0f) / 0.25f, 0.01f);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(g->Position().y, 5.0f);
    // A negative init time marks the entry as finished. The move to 9 then shows that later frames
    // no longer write the group's position.
    EXPECT_LT(g->GetComponent<TargetsGroup>()->InitTime(), 0);
    g->SetPosition({0, 9, 0});
    Step(3);
    EXPECT_FLOAT_EQ(g->Position().y, 9.0f) << "the entry is over for good";
}

// Before activation the platform stands still and the target's body is kinematic. One call to
// Activate must change both, with no frame stepped in between.
TEST_F(SectionTest, ActivationStartsPlatformsThenTurnsTargetsDynamic) {
    SceneObject* g = Group("G", {0, 0, 0});
    auto* t = Target("T", {0, 0, 0}, false, 1, g);
    SceneObject* mover = scene->CreateObject("Mover", root);
    auto* platform = mover->AddComponent<MovingPlatform>();
    Live();
    EXPECT_FALSE(platform->Started());
    EXPECT_TRUE(t->body->IsKinematic());
    section->Activate();
    EXPECT_TRUE(platform->Started());
    EXPECT_TRUE(t->Active());
    EXPECT_FALSE(t->body->IsKinematic());
}

class PlatformTest : public TargetsTest {};

// One leg takes 2 s, so both cases are back at the start after 4 s: 2 + 2 for the linear curve,
// 1.5 + 2.5 for the overshooting one. Both platforms share a scene, so the second is placed 10
// higher to keep them apart.
TEST_F(PlatformTest, MovesBackAndForthAndHoldsAnOvershootingCurveAtTheEnd) {
    for (bool overshoot : {false, true}) {
        SceneObject* o = scene->CreateObject(overshoot ? "Overshoot" : "Linear");
        o->SetPosition({0, overshoot ? 10.0f : 0.0f, 0});
        auto* p = o->AddComponent<MovingPlatform>();
        p->moveDelta = {4, 0, 0};
        p->moveDuration = 2;
        // The second curve climbs to 1.5 and so passes 1 after two thirds of the leg, about 1.33
        // s. At 1.5 s it gives 1.125, which would put the platform at 4.5 if it were not held at
        // 4.
        p->moveCurve = overshoot ? AnimationCurve::Linear(0, 0, 1, 1.5f) : AnimationCurve::Linear(0, 0, 1, 1);
        p->Activate();
        const Vec3 p1 = p->P1();
        EXPECT_EQ(p->P2(), p1 + Vec3(4, 0, 0));
        StepSeconds(overshoot ? 1.5 : 2.0);
        EXPECT_NEAR(o->Position().x, 4.0f, 0.1f) << (overshoot ? "clamped at P2" : "at P2");
        StepSeconds(overshoot ? 2.5 : 2.0);
        EXPECT_NEAR(o->Position().x, 0.0f, 0.1f) << "back at p1";
    }
}

// The body is never assigned by the test: after Activate the platform must have found the one on
// its own object.
TEST_F(PlatformTest, SpinsAQuarterTurnPerSecondAboutItsOwnUp) {
    SceneObject* o = scene->CreateObject("Spinner");
    const Quat tilt = math::FromEuler({30, 0, 20});
    o->SetRotation(tilt);
    o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<RigidBody>();
    body->SetKinematic(true);
    o->AddComponent<Platform>();
    auto* p = o->AddComponent<MovingPlatform>();
    p->rotationSpeed = 90;
    p->Activate();
    EXPECT_EQ(p->bodyToMove.Get(), body);
    StepSeconds(1.0);
    // Multiplying the turn on the right applies it about the tilted object's own up axis; on the
    // left it would turn about the world's.
    const Quat expected = tilt * math::AngleAxis(90, math::Up);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // within 0.002 of 1 allows an error of about 7 degrees, while one frame turns 1.5.
    EXPECT_NEAR(std::fabs(glm::dot(o->Rotation(), expected)), 1.0f, 2e-3f);
    EXPECT_NEAR(glm::length(o->Position()), 0.0f, 1e-4f) << "no moveDuration: no translation";
}

// The definition is assigned while the object is off, because the pick happens when it is switched
// on. Either position is accepted, but the only listed rotation has to be the result. The second
// object has no definition and must stay where it was put.
TEST_F(PlatformTest, RandomizerPicksFromItsListsAndLeavesAnEmptyDefAlone) {
    auto rdef = std::make_shared<RandomDef>();
    rdef->possiblePositions = {{1, 2, 3}, {4, 5, 6}};
    rdef->possibleRotations = {{0, 90, 0}};
    SceneObject* o = scene->CreateObject("R");
    o->SetActive(false);
    o->AddComponent<Randomizer>()->def = AssetRef<RandomDef>(rdef, "defs/random");
    o->SetActive(true);
    EXPECT_TRUE(o->Position() == Vec3(1, 2, 3) || o->Position() == Vec3(4, 5, 6));
    EXPECT_NEAR(o->EulerAngles().y, 90.0f, 1e-3f);

    SceneObject* bare = scene->CreateObject("Bare");
    bare->SetPosition({7, 7, 7});
    bare->AddComponent<Randomizer>();
    EXPECT_EQ(bare->Position(), Vec3(7, 7, 7));
}

TEST_F(PlatformTest, BossHealthBarBuildsItsUnitsOnce) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"on", AnimatorParameterType::BOOL});
    controller->states.push_back({"Idle"});
    std::string error;
    // The controller is built by hand instead of being loaded from content, so the test calls the
    // loading step itself.
    ASSERT_TRUE(controller->OnLoaded(error)) << error;
    auto unit = std::make_shared<SceneObject>("Unit");
    unit->AddComponent<Animator>()->controller = AssetRef<AnimatorController>(controller, "anim/unit");
    SceneObject* bar = scene->CreateObject("Bar");
    SceneObject* slots = scene->CreateObject("Slots", bar);
    auto* hp = bar->AddComponent<UIBossHp>();
    hp->slotsCont = Ref<SceneObject>(slots);
    hp->hpUnitPrefab = AssetRef<SceneObject>(unit, "templates/ui/hp_unit");

    hp->SetHp(2, 5);
    // Repeating the same values must reuse the five units; building them again would leave ten
    // under the slots.
    hp->SetHp(2, 5);
    EXPECT_EQ(slots->ChildCount(), 5u);
    ASSERT_EQ(hp->Units().size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(hp->Units()[static_cast<std::size_t>(i)]->GetBool("on"), i < 2) << i;
    hp->SetHp(0, 5);
    for (const auto& u : hp->Units())
        EXPECT_FALSE(u->GetBool("on"));
    hp->SetHp(3, 3);
    // The maximum has dropped from 5 to 3. The children are counted a frame later, so the test
    // does not demand that surplus units vanish at once.
    Step(1);
    EXPECT_EQ(slots->ChildCount(), 3u);
}

} // namespace
} // namespace sb::testing
