/*
 * Exercises how object trees enter a scene, move within it and leave it: copying from a template,
 * delayed and cascading destruction, reparenting, and lookups by type or path. Templates are built
 * on the stack outside the scene, and Instantiate turns them into live copies whose links,
 * placement and active state are then compared with the source. Ref handles take the place of raw
 * pointers where an object is expected to die. Recorder's journal is one static list, so a test
 * that counts entries has to empty it first.
 */
#include "Recorder.h"
#include "tests/support/SceneFixture.h"

namespace sb::testing {
namespace {

class Instantiating : public SceneFixture {};

TEST_F(Instantiating, ReferencesInsideTheCopyPointAtTheCopyAndOutsideOnesStay) {
    SceneObject* outside = scene->CreateObject("Outside");
    SceneObject tmpl("Root");
    SceneObject* child = tmpl.AttachChild(std::make_unique<SceneObject>("Child"));
    auto* rootRec = tmpl.AddComponent<Recorder>();
    auto* childRec = child->AddComponent<Recorder>();
    rootRec->link = Ref<SceneObject>(child);
    childRec->link = Ref<SceneObject>(outside);
    child->SetLocalPosition({1, 2, 3});

    // The given position replaces that of the copied root, while the child keeps its local (1, 2,
    // 3); that puts the copied child at x = 10 + 1 = 11.
    SceneObject* copy = scene->Instantiate(tmpl, {.position = Vec3(10, 0, 0)});
    SceneObject* copiedChild = copy->Find("Child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(copy->GetComponent<Recorder>()->link.Get(), copiedChild);
    EXPECT_EQ(copiedChild->GetComponent<Recorder>()->link.Get(), outside);
    EXPECT_EQ(copiedChild->Position(), Vec3(11, 2, 3));
    // The template is untouched and stays outside the scene.
    EXPECT_EQ(rootRec->link.Get(), child);
    EXPECT_TRUE(tmpl.IsTemplate());
    EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(Instantiating, UnderAParentKeepsLocalValuesAndCanStartInactive) {
    SceneObject* parent = scene->CreateObject("Parent");
    parent->SetLocalPosition({0, 5, 0});
    parent->SetLocalScale({2, 2, 2});
    SceneObject tmpl("Box");
    tmpl.SetLocalPosition({1, 0, 0});
    tmpl.AddComponent<Recorder>();
    // This fixture does not empty the journal itself, so entries left by an earlier test would
    // spoil the counts below.
    Recorder::Journal().clear();
    SceneObject* copy = scene->Instantiate(tmpl, {.parent = parent, .active = false});
    EXPECT_EQ(copy->Parent(), parent);
    // The local (1, 0, 0) is doubled by the parent's scale and then moved by (0, 5, 0), which
    // gives (2, 5, 0).
    EXPECT_EQ(copy->Position(), Vec3(2, 5, 0));
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(Recorder::Journal().empty()); // inactive copies do not wake
    copy->SetActive(true);
    // The two entries are Awake and OnEnable; Start would need a step.
    EXPECT_EQ(Recorder::Journal().size(), 2u);
}

TEST_F(Instantiating, ReferencesReadNoneAfterDestructionAndChildrenGoWithTheirParent) {
    SceneObject* parent = scene->CreateObject("Parent");
    SceneObject* child = scene->CreateObject("Child", parent);
    // Raw pointers would dangle after the step below, so survival is asked of these handles
    // instead.
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Recorder> recRef(child->AddComponent<Recorder>());
    scene->Destroy(parent);
    EXPECT_TRUE(childRef); // still there until the end of the frame
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_TRUE(scene->Roots().empty());
    EXPECT_EQ(scene->ComponentCount(), 0u);
}

TEST_F(Instantiating, DelayedDestroyWaitsForGameTime) {
    Ref<SceneObject> o(scene->CreateObject("Shard"));
    scene->Destroy(o.Get(), 0.5f);
    // The two steps straddle the 0.5 s delay: 0.45 s in, the object is still there, and at 0.55 s
    // it is gone.
    StepSeconds(0.45);
    EXPECT_TRUE(o);
    StepSeconds(0.1);
    EXPECT_FALSE(o);
}

TEST_F(Instantiating, ReparentingKeepsWorldOrLocalValues) {
    SceneObject* a = scene->CreateObject("A");
    SceneObject* b = scene->CreateObject("B");
    b->SetLocalPosition({0, 0, 10});
    b->SetLocalEulerAngles({0, 90, 0});
    a->SetLocalPosition({1, 0, 0});

    a->SetParent(b, true);
    EXPECT_NEAR(glm::distance(a->Position(), Vec3(1, 0, 0)), 0, 1e-4f);
    // b faces +X, so its right is world -Z: (1, 0, 0) sits 10 to its right and 1 ahead.
    EXPECT_NEAR(glm::distance(a->LocalPosition(), Vec3(10, 0, 1)), 0, 1e-4f);

    a->SetParent(nullptr, false);
    EXPECT_NEAR(glm::distance(a->Position(), a->LocalPosition()), 0, 1e-5f);
    // The local (10, 0, 1) survived the detachment, so going back under b with local values kept
    // lands it where b maps that point.
    a->SetParent(b, false);
    EXPECT_NEAR(glm::distance(a->Position(), b->TransformPoint(a->LocalPosition())), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(b->Forward(), Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(b->Right(), Vec3(0, 0, -1)), 0, 1e-5f);
}

TEST_F(Instantiating, LookupsRespectInactiveObjects) {
    SceneObject* root = scene->CreateObject("Root");
    SceneObject* hidden = scene->CreateObject("Hidden", root);
    SceneObject* deep = scene->CreateObject("Deep", hidden);
    auto* rec = deep->AddComponent<Recorder>();
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    auto* top = root->AddComponent<Recorder>();
    // The search starts at the object itself, but deep is inactive through hidden, so its own
    // recorder is skipped and the one on the root is found.
    EXPECT_EQ(deep->GetComponentInParent<Recorder>(), top); // inactive ancestors are passed over
    EXPECT_EQ(deep->GetComponentInParent<Recorder>(true), rec);
    hidden->SetActive(true);
    EXPECT_EQ(deep->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(scene->Find("Root/Hidden/Deep"), deep);
    EXPECT_EQ(deep->Path(), "Root/Hidden/Deep");
    EXPECT_EQ(rec->GetComponentInParent<Recorder>(), rec);
}

} // namespace
} // namespace sb::testing
