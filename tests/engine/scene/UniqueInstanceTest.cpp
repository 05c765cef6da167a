/*
 * Checks that a component type keeps one registered instance reachable through a static call, and
 * that required-component lookups search the right part of the hierarchy. The slot is filled when
 * a component wakes and emptied when its holder is destroyed, and the fixture's log shows when a
 * newcomer found it taken. The slot is not reached through the scene, so tests that fill it
 * destroy the holder before they end; the first test expects to find it empty.
 */
#include "engine/scene/UniqueInstance.h"
#include "engine/scene/ComponentsUtils.h"
#include "tests/support/SceneFixture.h"

namespace sb::testing {
namespace {

// Counts its creation hook, so a test can tell that the hook ran once per component whether or not
// that component got the slot.
class Controller final : public UniqueInstance<Controller> {
    SB_OBJECT(Controller, UniqueInstance<Controller>)
public:
    int awakeInstanceCalls = 0;

protected:
    void AwakeInstance() override { ++awakeInstanceCalls; }
};

class UniqueInstances : public SceneFixture {};

TEST_F(UniqueInstances, FirstInstanceKeepsTheSlotAndLaterOnesAreWarnedAbout) {
    EXPECT_EQ(Controller::Instance(), nullptr);
    auto* first = scene->CreateObject("A")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), first);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0u);

    auto* second = scene->CreateObject("B")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), first);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "There is more than one instance of type Controller"));
    EXPECT_EQ(first->awakeInstanceCalls, 1);
    EXPECT_EQ(second->awakeInstanceCalls, 1) << "the newcomer still does its creation work";

    // Emptying the slot does not promote the second controller, although it is still alive.
    scene->DestroyImmediate(&first->Owner());
    EXPECT_EQ(Controller::Instance(), nullptr) << "none once destroyed, even with another alive";
    // Forgets the warning about the second controller, so the zero count below speaks for the
    // third alone.
    log.Clear();
    auto* third = scene->CreateObject("C")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), third);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0u) << "a later instance takes the slot without a warning";
    scene->DestroyImmediate(&third->Owner());
}

TEST_F(UniqueInstances, InstanceCreatedInactiveRegistersWhenItWakes) {
    SceneObject* o = scene->CreateObject("A");
    o->SetActive(false);
    o->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance(), nullptr);
    o->SetActive(true);
    EXPECT_NE(Controller::Instance(), nullptr);
    scene->DestroyImmediate(o);
}

class Marker : public Component {
    SB_OBJECT(Marker, Component)
};

// Markers sit above and below the controller but not on its own object, so each kind of lookup has
// a different right answer: none, the leaf's or the root's.
TEST_F(UniqueInstances, RequiredComponentLookups) {
    SceneObject* root = scene->CreateObject("Root");
    SceneObject* mid = scene->CreateObject("Mid", root);
    SceneObject* leaf = scene->CreateObject("Leaf", mid);
    auto* self = mid->AddComponent<Controller>();
    auto* below = leaf->AddComponent<Marker>();
    auto* above = root->AddComponent<Marker>();

    EXPECT_EQ(ComponentsUtils::GetRequiredComponent<Marker>(*self), nullptr);
    Ref<Marker> found;
    EXPECT_FALSE(ComponentsUtils::GetRequiredComponent(*self, found));
    // The failed lookup left the reference empty; had it been set, this call would have returned
    // without searching.
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(*self, found));
    EXPECT_EQ(found.Get(), below);
    // Already set: returns at once without looking again.
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(*self, found));
    EXPECT_EQ(found.Get(), below);
    // Without the reset the parent search would keep returning the leaf's marker.
    found.Reset();
    EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(*self, found));
    EXPECT_EQ(found.Get(), above);
    scene->DestroyImmediate(root);
}

} // namespace
} // namespace sb::testing
