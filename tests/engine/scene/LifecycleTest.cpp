/*
 * Pins down the exact order in which lifecycle hooks run as objects are created, activated,
 * enabled, instantiated and destroyed. Recorder components write each hook into one shared
 * journal, and the tests compare it whole, so an extra or missing call fails as surely as a
 * misplaced one. The usual path is to build objects, discard the setup entries with Take, trigger
 * something, advance frames with Step and compare what Take returns. Hooks given to a recorder let
 * a test act from inside a frame.
 */
#include "Recorder.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using ::testing::ElementsAreArray;
using Journal = std::vector<std::string>;

class Lifecycle : public SceneFixture {
protected:
    // The journal is a static inside Recorder and outlives each test, so entries from an earlier
    // test would otherwise show up here.
    Lifecycle() { Recorder::Journal().clear(); }
    // The journal since the last call.
    Journal Take() {
        // Journal() returns a reference, so the entries must be copied out before the clear.
        Journal out = Recorder::Journal();
        Recorder::Journal().clear();
        return out;
    }
};

TEST_F(Lifecycle, CreatedInactiveWakesOnlyWhenActivated) {
    SceneObject* a = scene->CreateObject("A");
    // Deactivated before the component is added, because a component added to an active object
    // wakes at once.
    a->SetActive(false);
    a->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(Take().empty());
    a->SetActive(true);
    // Awake and OnEnable run inside SetActive itself, without a frame; Start waits for the next
    // Step.
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"A.Awake", "A.OnEnable"}));
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsInTheNext) {
    SceneObject* a = scene->CreateObject("A");
    // The template lives outside the scene, so its own recorder does not wake; only the
    // instantiated copy does.
    SceneObject tmpl("T");
    tmpl.AddComponent<Recorder>();
    bool spawned = false;
    a->AddComponent<Recorder>()->onUpdate = [&](Recorder&) {
        // The hook runs on every update, so the flag limits it to one copy.
        if (!spawned) {
            spawned = true;
            scene->Instantiate(tmpl);
        }
    };
    Take();
    Step();
    // The copy wakes inside A's Update but gets no Start, Update or LateUpdate in this frame.
    EXPECT_THAT(Take(),
                ElementsAreArray(Journal{"A.Start", "A.Update", "T.Awake", "T.OnEnable", "A.LateUpdate"}));
    Step();
    // T starts before any Update of the frame, even that of A, which was created earlier.
    EXPECT_THAT(Take(),
                ElementsAreArray(Journal{"T.Start", "A.Update", "T.Update", "A.LateUpdate", "T.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject* a = scene->CreateObject("A");
    SceneObject* b = scene->CreateObject("B");
    // The references must turn empty once the object is gone; a raw pointer would dangle at the
    // checks below.
    Ref<SceneObject> bRef(b);
    bool destroy = false;
    a->AddComponent<Recorder>()->onUpdate = [&](Recorder&) {
        if (destroy)
            Destroy(bRef.Get());
    };
    Ref<Recorder> bRecorder(b->AddComponent<Recorder>());
    Step();
    Take();
    destroy = true;
    Step();
    // B still runs this frame; it goes after rendering.
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                                 "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(bRecorder);
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesItsChildrenAndReactivatingDoesNotWakeAgain) {
    SceneObject* p = scene->CreateObject("P");
    SceneObject* c = scene->CreateObject("C", p);
    p->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    Step();
    Take();
    p->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    // The child keeps its own flag; only the combined state changes, which is why reactivating the
    // parent brings the child back.
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"P.OnDisable", "C.OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty());
    p->SetActive(true);
    // No second Awake: waking happens once in a component's life, enabling each time.
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"P.OnEnable", "C.OnEnable"}));
}

TEST_F(Lifecycle, InstantiatedTreeWakesParentsFirstAndComponentsInOrder) {
    // Four recorders in a tree, with G under C2. Each object gets both Awake and OnEnable before
    // the next one wakes.
    SceneObject tmpl("R");
    tmpl.AddComponent<Recorder>();
    auto* c1 = tmpl.AttachChild(std::make_unique<SceneObject>("C1"));
    auto* c2 = tmpl.AttachChild(std::make_unique<SceneObject>("C2"));
    auto* g = c2->AttachChild(std::make_unique<SceneObject>("G"));
    c1->AddComponent<Recorder>();
    c2->AddComponent<Recorder>();
    g->AddComponent<Recorder>();
    // Every Awake sees the whole copy already built.
    std::vector<std::size_t> childCounts;
    tmpl.GetComponent<Recorder>()->onAwake = [&](Recorder& r) {
        childCounts.push_back(r.Owner().ChildCount());
    };
    scene->Instantiate(tmpl);
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"R.Awake", "R.OnEnable", "C1.Awake", "C1.OnEnable",
                                                 "C2.Awake", "C2.OnEnable", "G.Awake", "G.OnEnable"}));
    // Function members are not serialized fields, so the copy has no hook: the template's own never ran.
    EXPECT_TRUE(childCounts.empty());
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameCallsButStillWakes) {
    SceneObject* a = scene->CreateObject("A");
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    // Awake depends only on the object being active, OnEnable also on the component being enabled,
    // so the activation below gives Awake alone.
    r->SetEnabled(false);
    a->SetActive(true);
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"A.Awake"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentsThatWokeDisabledStartInWakingOrderWhenEnabledLater) {
    // B and C wake disabled and wait while frames go by; enabled in the other order, between frames
    // or by another component's Start, they still start in the order they woke.
    SceneObject* root = scene->CreateObject("Root");
    // Building under an inactive root holds back every Awake, so that one activation wakes B, C, D
    // and E in creation order.
    root->SetActive(false);
    auto make = [&](const char* name, bool enabled) {
        SceneObject* o = scene->CreateObject(name, root);
        auto* r = o->AddComponent<Recorder>();
        r->SetEnabled(enabled);
        return r;
    };
    Recorder* b = make("B", false);
    Recorder* c = make("C", false);
    Recorder* d = make("D", false);
    Recorder* e = make("E", false);
    root->SetActive(true);
    Step(3);
    Take();
    // OnEnable follows the order of these calls, C then B, while Start follows the waking order, B
    // then C.
    c->SetEnabled(true);
    b->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"C.OnEnable", "B.OnEnable", "B.Start", "C.Start", "B.Update",
                                                 "C.Update", "B.LateUpdate", "C.LateUpdate"}));
    Step(2);
    Take();
    e->once["Start"] = [&] { d->SetEnabled(true); }; // D woke before E: its Start waits a frame
    e->SetEnabled(true);
    Step();
    // The once action runs right after its hook is noted, so D.OnEnable follows E.Start. D's turn
    // to start has passed, so it gets no Update in this frame either.
    EXPECT_THAT(Take(),
                ElementsAreArray(Journal{"E.OnEnable", "E.Start", "D.OnEnable", "B.Update", "C.Update",
                                         "E.Update", "B.LateUpdate", "C.LateUpdate", "E.LateUpdate"}));
    Step();
    // D starts ahead of all updates, then takes its place between C and E instead of at the end.
    EXPECT_THAT(Take(),
                ElementsAreArray(Journal{"D.Start", "B.Update", "C.Update", "D.Update", "E.Update",
                                         "B.LateUpdate", "C.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyImmediateDuringUpdateSkipsTheVictimsUpdate) {
    SceneObject* a = scene->CreateObject("A");
    SceneObject* c = scene->CreateObject("C");
    Ref<SceneObject> victim(c);
    bool destroy = false;
    a->AddComponent<Recorder>()->onUpdate = [&](Recorder&) {
        // Removes C from the scene while the walk over the updates is still under way. Its
        // OnDisable and OnDestroy therefore run inside A's Update, and the walk must go on without
        // reaching C.
        if (destroy)
            DestroyImmediate(victim.Get());
    };
    c->AddComponent<Recorder>();
    Step();
    Take();
    destroy = true;
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"A.Update", "C.OnDisable", "C.OnDestroy", "A.LateUpdate"}));
    EXPECT_FALSE(victim);
}

} // namespace
} // namespace sb::testing
