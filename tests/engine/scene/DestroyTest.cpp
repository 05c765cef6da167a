// Destruction from inside callbacks: who destroys whom, from which callback. Run under the asan
// preset, a use after free or a stack overflow shows there before any expectation does.
#include "Recorder.h"
#include "engine/base/Event.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace sb::testing {
namespace {

using Journal = std::vector<std::string>;

// P { A [a1, a2], B [b1] } and Q [q1]. Components are named, so the journal reads "a1.Awake".
struct World {
    SceneObject* p = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* q = nullptr;
    // Filled by Build(). A Ref tests false once its component is destroyed, so the tests can ask
    // who is still alive without touching a dead pointer. Get() throws for a name that Build() did
    // not add.
    std::map<std::string, Ref<Recorder>> refs;
    Recorder* Get(const std::string& name) { return refs.at(name).Get(); }
};

// Must list the same names as places in Build(), since the checks walk this array to find journal
// entries and refs.
const char* const Names[] = {"a1", "a2", "b1", "q1"};

// Never ends by itself, so a routine that was wrongly accepted would still show in the scene's
// routine count.
Routine Tick(Recorder& r) {
    for (;;) {
        co_await NextFrame{};
        Recorder::Journal().push_back(r.Name() + ".Tick");
    }
}

class Destroying : public SceneFixture {
protected:
    // The journal is static and shared by all recorders, so entries from an earlier test must go
    // first.
    Destroying() { Recorder::Journal().clear(); }

    // Builds the world inactive so that the actor's action is in place before its Awake.
    void Build(World& w, const std::string& actor, const std::string& hook, std::function<void()> action) {
        w.p = scene->CreateObject("P");
        // Done before the children are created, so A and B are inactive in the hierarchy from the
        // start and their components do not wake when added.
        w.p->SetActive(false);
        w.a = scene->CreateObject("A", w.p);
        w.b = scene->CreateObject("B", w.p);
        w.q = scene->CreateObject("Q");
        w.q->SetActive(false);
        const std::pair<SceneObject*, const char*> places[] = {
            {w.a, "a1"}, {w.a, "a2"}, {w.b, "b1"}, {w.q, "q1"}};
        for (auto [object, name] : places) {
            auto r = std::make_unique<Recorder>();
            r->SetName(name);
            if (actor == name)
                r->once[hook] = action;
            // The ref is stored while the object is still inactive, because an action run from
            // Awake may already look up any of the four names.
            w.refs[name] = Ref<Recorder>(static_cast<Recorder*>(object->AddComponent(std::move(r))));
        }
        // Q wakes before P, so q1 is already awake whenever a callback under P acts on it.
        w.q->SetActive(true);
        w.p->SetActive(true);
    }

    static std::size_t CountOf(const Journal& j, const std::string& entry) {
        return static_cast<std::size_t>(std::count(j.begin(), j.end(), entry));
    }

    // Each callback once at most, nothing after OnDestroy, OnDestroy only after Awake.
    static void ExpectEachOnce(const Journal& j, const std::string& what) {
        // The journal is a flat list of "name.Callback" entries, so each rule becomes a count or a
        // search by name.
        for (std::string name : Names) {
            EXPECT_LE(CountOf(j, name + ".Awake"), 1u) << what << ": " << name;
            EXPECT_LE(CountOf(j, name + ".Start"), 1u) << what << ": " << name;
            EXPECT_LE(CountOf(j, name + ".OnDestroy"), 1u) << what << ": " << name;
            // At most as many, not equal: an OnDisable without an OnEnable before it is the error
            // looked for here.
            EXPECT_LE(CountOf(j, name + ".OnDisable"), CountOf(j, name + ".OnEnable"))
                << what << ": " << name;
            auto destroyed = std::find(j.begin(), j.end(), name + ".OnDestroy");
            // Nothing more to check for a component that is still alive or that went without an
            // OnDestroy.
            if (destroyed == j.end())
                continue;
            EXPECT_EQ(CountOf(j, name + ".Awake"), 1u) << what << ": " << name;
            // Searches from just after the OnDestroy entry to the end. The dot in the prefix
            // limits the match to this component's own entries.
            EXPECT_TRUE(std::none_of(destroyed + 1, j.end(),
                                     [&](const std::string& e) { return e.starts_with(name + "."); }))
                << what << ": " << name << " was called after its OnDestroy";
        }
    }

    // The frame lists and the hierarchy agree: everything the scene counts is reachable and alive.
    void ExpectConsistent(const std::string& what) {
        // Counts the components by walking down from the roots, to compare with the scene's own
        // count. When a1 and a2 are dead, for example, b1 and q1 remain and both counts must be 2.
        // A dead entry left in a list or a live component cut off from the roots would make them
        // differ.
        std::size_t reachable = 0;
        for (const auto& root : scene->Roots()) {
            EXPECT_TRUE(root->IsAlive()) << what;
            std::vector<Component*> all;
            root->GetComponentsInChildren(all, true);
            reachable += all.size();
            for (Component* c : all)
                EXPECT_TRUE(c->IsAlive()) << what;
        }
        EXPECT_EQ(scene->ComponentCount(), reachable) << what;
    }
};

TEST_F(Destroying, FromAnyCallbackAnyoneMayDestroyAnyoneOnce) {
    struct Case {
        const char* what;
        const char* actor;
        const char* hook;
        std::function<void(Scene&, World&)> act;
        std::function<void(Scene&, World&)> trigger; // after the first frame, when the hook needs one
        std::set<std::string> dead;                  // by the end, before the scene goes
    };
    // Builds an action from a picker. The picker runs when the action does, not when the table is
    // built, because the world it looks into does not exist until Build() has run. Objects and
    // components both work, as either can be passed to DestroyImmediate.
    auto destroy = [](auto pick) { return [pick](Scene& s, World& w) { s.DestroyImmediate(pick(w)); }; };
    auto objectA = [](World& w) { return w.a; };
    auto objectB = [](World& w) { return w.b; };
    auto objectP = [](World& w) { return w.p; };
    auto objectQ = [](World& w) { return w.q; };
    auto comp = [](const char* name) { return [name](World& w) { return w.Get(name); }; };
    // The actor's hook runs act. Cases without a trigger reach their hook while the world is
    // activated, in the first frame, or, for the last case, in the scene's teardown. That last
    // case expects nobody dead, because dead is compared before the scene goes.
    const Case cases[] = {
        {"Awake destroys its own object", "a1", "Awake", destroy(objectA), nullptr, {"a1", "a2"}},
        {"Awake destroys itself", "a1", "Awake", destroy(comp("a1")), nullptr, {"a1"}},
        {"Awake destroys the next component", "a1", "Awake", destroy(comp("a2")), nullptr, {"a2"}},
        {"OnEnable destroys its root", "a1", "OnEnable", destroy(objectP), nullptr, {"a1", "a2", "b1"}},
        {"a later Start destroys an earlier-started one",
         "b1",
         "Start",
         destroy(comp("a1")),
         nullptr,
         {"a1"}},
        {"Start destroys a later one before it starts", "a1", "Start", destroy(objectB), nullptr, {"b1"}},
        {"Start destroys its own object", "a2", "Start", destroy(objectA), nullptr, {"a1", "a2"}},
        {"Update destroys its root", "a1", "Update", destroy(objectP), nullptr, {"a1", "a2", "b1"}},
        {"OnDisable on deactivation destroys its object",
         "a1",
         "OnDisable",
         destroy(objectA),
         [](Scene&, World& w) { w.p->SetActive(false); },
         {"a1", "a2"}},
        {"OnDisable in its object's destruction destroys itself",
         "a1",
         "OnDisable",
         destroy(comp("a1")),
         destroy(objectA),
         {"a1", "a2"}},
        {"OnDestroy destroys its own object again",
         "a1",
         "OnDestroy",
         destroy(objectA),
         destroy(objectA),
         {"a1", "a2"}},
        {"OnDestroy of a lone component destroys its object",
         "a1",
         "OnDestroy",
         destroy(objectA),
         destroy(comp("a1")),
         {"a1", "a2"}},
        {"OnDestroy destroys the root above the dying object",
         "a1",
         "OnDestroy",
         destroy(objectP),
         destroy(objectA),
         {"a1", "a2", "b1"}},
        {"OnDestroy destroys another root",
         "a1",
         "OnDestroy",
         destroy(objectQ),
         destroy(objectP),
         {"a1", "a2", "b1", "q1"}},
        {"OnDestroy destroys a sibling already destroyed",
         "b1",
         "OnDestroy",
         destroy(comp("a1")),
         destroy(objectP),
         {"a1", "a2", "b1"}},
        {"OnDestroy in the scene's teardown destroys the other root",
         "q1",
         "OnDestroy",
         destroy(objectP),
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own scene. The journal is cleared after the swap, so whatever the old
        // scene's teardown records is dropped too.
        scene = std::make_unique<Scene>(&clock);
        Recorder::Journal().clear();
        World w;
        Scene* s = scene.get(); // scene.reset() clears the pointer before the teardown runs
        // Captures c and w by reference, which holds even for an action that runs in the teardown:
        // scene.reset() is called below while both are still in scope.
        Build(w, c.actor, c.hook, [&c, &w, s] { c.act(*s, w); });
        // Awake and OnEnable have already run inside Build(); this frame brings Start and Update.
        Step();
        if (c.trigger)
            c.trigger(*scene, w);
        // Two more frames give anything left behind in the frame lists a chance to be called,
        // which the journal or asan would then show.
        Step(2);
        // Checks both directions: those listed must be gone, and the others must have survived.
        for (std::string name : Names)
            EXPECT_EQ(static_cast<bool>(w.refs[name]), !c.dead.contains(name)) << c.what << ": " << name;
        ExpectConsistent(c.what);
        scene.reset(); // the rest goes too, each callback still once
        const Journal& j = Recorder::Journal();
        ExpectEachOnce(j, c.what);
        // Every component that woke must also have had its OnDestroy. One destroyed before its
        // Awake must have neither, so 0 equals 0.
        for (std::string name : Names)
            EXPECT_EQ(CountOf(j, name + ".OnDestroy"), CountOf(j, name + ".Awake")) << c.what << ": " << name;
    }
}

// Here the callbacks try to add to, move or revive a tree that is being destroyed. The attempt
// must be refused with the logged error, new or live objects must end up outside the dying tree,
// and the destruction must still finish.
TEST_F(Destroying, TreeSurgeryDuringTeardownLeavesNothingHalfDead) {
    struct Case {
        const char* what;
        const char* actor;
        const char* hook;
        std::function<void(Scene&, World&)> act;
        std::function<void(Scene&, World&)> trigger;
        std::set<std::string> dead;
        // Optional, for results that the lists of dead components do not cover. It runs before the
        // scene is reset, since it looks objects up in it.
        std::function<void(Scene&, World&)> check;
        const char* error; // logged, word for word
    };
    const Case cases[] = {
        {"AddComponent in OnDestroy",
         "a1",
         "OnDestroy",
         [](Scene&, World& w) { EXPECT_EQ(w.a->AddComponent<Recorder>(), nullptr); },
         [](Scene& s, World& w) { s.DestroyImmediate(w.a); },
         {"a1", "a2"},
         nullptr,
         "Cannot add a component to A: it is being destroyed"},
        {"CreateObject under the dying object in OnDisable",
         "a1",
         "OnDisable",
         [](Scene& s, World& w) { s.CreateObject("N", w.a)->AddComponent<Recorder>(); },
         [](Scene& s, World& w) { s.DestroyImmediate(w.a); },
         {"a1", "a2"},
         [](Scene& s, World&) {
             SceneObject* n = s.Find("N");
             ASSERT_NE(n, nullptr) << "it lives on as a root";
             EXPECT_TRUE(n->ActiveInHierarchy());
             // N was created last, after b1 and q1, so its LateUpdate closes the frame. Finding it
             // at the end shows that N takes part in the frames like any other root.
             EXPECT_EQ(Recorder::Journal().back(), "N.LateUpdate");
         },
         "Cannot parent N under A: it is being destroyed"},
        {"Instantiate under the dying object in OnDestroy",
         "a1",
         "OnDestroy",
         [](Scene& s, World& w) {
             // The template is a local that ends with this lambda, so the T found by the check
             // afterwards can only be the instantiated copy.
             SceneObject tmpl("T");
             tmpl.AddComponent<Recorder>();
             EXPECT_EQ(s.Instantiate(tmpl, {.parent = w.a})->Parent(), nullptr);
         },
         [](Scene& s, World& w) { s.DestroyImmediate(w.p); },
         {"a1", "a2", "b1"},
         [](Scene& s, World&) { ASSERT_NE(s.Find("T"), nullptr); },
         "Cannot parent T under A: it is being destroyed"},
        {"re-parenting a live object into the dying tree",
         "a1",
         "OnDestroy",
         [](Scene&, World& w) { w.q->SetParent(w.a); },
         [](Scene& s, World& w) { s.DestroyImmediate(w.a); },
         {"a1", "a2"},
         [](Scene&, World& w) { EXPECT_EQ(w.q->Parent(), nullptr); },
         "Cannot parent Q under A: it is being destroyed"},
        {"re-parenting a dying child out in OnDestroy",
         "a1",
         "OnDestroy",
         [](Scene&, World& w) { w.b->SetParent(nullptr); },
         [](Scene& s, World& w) { s.DestroyImmediate(w.p); },
         {"a1", "a2", "b1"},
         [](Scene& s, World&) { EXPECT_EQ(s.Find("B"), nullptr); },
         "Cannot re-parent B: it is being destroyed"},
        {"a routine started on an earlier sibling in OnDestroy",
         "b1",
         "OnDestroy",
         [](Scene&, World& w) {
             // A still answers GetComponent while P is being torn down, but the routine is
             // refused: the id is 0 and the routine count stays at zero.
             EXPECT_EQ(w.a->GetComponent<Recorder>()->StartRoutine(Tick(*w.a->GetComponent<Recorder>())), 0u);
         },
         [](Scene& s, World& w) { s.DestroyImmediate(w.p); },
         {"a1", "a2", "b1"},
         [](Scene& s, World&) { EXPECT_EQ(s.Routines().Count(), 0u); },
         "Routine couldn't be started because the component Recorder on A is being destroyed"},
        {"activating the dying object in OnDisable",
         "a1",
         "OnDisable",
         [](Scene&, World& w) {
             // Toggling the object from inside its own OnDisable must not bring it back or repeat
             // its callbacks. No error text is expected for this case; ExpectEachOnce() finds any
             // repeated call.
             w.a->SetActive(false);
             w.a->SetActive(true);
         },
         [](Scene& s, World& w) { s.DestroyImmediate(w.a); },
         {"a1", "a2"},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        scene = std::make_unique<Scene>(&clock);
        Recorder::Journal().clear();
        // Otherwise a message logged by an earlier case could satisfy this one: several cases
        // differ only in the object's name.
        log.Clear();
        World w;
        Scene* s = scene.get(); // scene.reset() clears the pointer before the teardown runs
        Build(w, c.actor, c.hook, [&c, &w, s] { c.act(*s, w); });
        Step();
        // Called without a null check, unlike in the test above, because each case in this table
        // has a trigger.
        c.trigger(*scene, w);
        Step(2);
        for (std::string name : Names)
            EXPECT_EQ(static_cast<bool>(w.refs[name]), !c.dead.contains(name)) << c.what << ": " << name;
        ExpectConsistent(c.what);
        if (c.check) {
            c.check(*scene, w);
        }
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.error)) << c.what;
        }
        scene.reset();
        // Looks only at the four named components, so recorders on extra objects such as N and T
        // do not count.
        ExpectEachOnce(Recorder::Journal(), c.what);
    }
}

// Holds its event as a member, so destroying the component destroys the event too, even while that
// event is being raised.
class Emitter : public Component {
    SB_OBJECT(Emitter, Component)
public:
    GameEvent<int> onHit;
};

TEST_F(Destroying, AListenerMayDestroyTheEventsOwnerAtOnce) {
    struct Case {
        const char* what;
        std::function<Object*(Emitter&)> victim;
    };
    const Case cases[] = {
        {"its object", [](Emitter& e) -> Object* { return &e.Owner(); }},
        {"the component itself", [](Emitter& e) -> Object* { return &e; }},
    };
    for (const Case& c : cases) {
        auto* emitter = scene->CreateObject("E")->AddComponent<Emitter>();
        // The first listener finds the emitter through this ref, and it also shows afterwards that
        // the emitter is gone.
        Ref<Emitter> ref(emitter);
        int later = 0;
        emitter->onHit.AddListener([&](int) { scene->DestroyImmediate(c.victim(*ref)); });
        // Added second, so it runs after the emitter has been destroyed. Reaching later == 3 means
        // the raise does not depend on the event object still existing.
        emitter->onHit.AddListener([&](int value) { later += value; });
        emitter->onHit.Invoke(3); // between frames: nothing else holds the emitter
        EXPECT_FALSE(ref) << c.what;
        EXPECT_EQ(later, 3) << c.what << ": the raise finishes its listeners";
    }
}

// act is taken by value so that it lives in the routine's frame, like calls. The condition uses
// both by reference, so the frame has to stay allocated until the condition returns, even when act
// stops the routine or destroys its owner.
Routine WaitOn(Recorder& r, std::function<void()> act, int& resumed) {
    int calls = 0; // lives in the routine's frame, read after act
    co_await WaitUntil{[&] {
        act();
        // True on the first evaluation, so a routine that is still allowed to run goes past its
        // wait at once.
        return ++calls > 0;
    }};
    ++resumed;
    Recorder::Journal().push_back(r.Name() + ".Resumed");
}

TEST_F(Destroying, AWaitUntilConditionMayStopOrDestroyWhatWaits) {
    struct Case {
        const char* what;
        std::function<void(Recorder& owner, Recorder& other, RoutineId own)> act;
        int resumed; // routines that went on past their wait
    };
    // Two routines wait, one on each object. Stopping or destroying one leaves the other to
    // resume, which gives 1; only the last case removes both and gives 0.
    const Case cases[] = {
        {"stops its own routine", [](Recorder& o, Recorder&, RoutineId id) { o.StopRoutine(id); }, 1},
        {"stops all of its owner's", [](Recorder& o, Recorder&, RoutineId) { o.StopAllRoutines(); }, 1},
        {"destroys its owner", [](Recorder& o, Recorder&, RoutineId) { DestroyImmediate(&o); }, 1},
        {"destroys its owner's object",
         [](Recorder& o, Recorder&, RoutineId) { DestroyImmediate(&o.Owner()); }, 1},
        {"destroys the other waiter", [](Recorder&, Recorder& other, RoutineId) { DestroyImmediate(&other); },
         1},
        {"destroys the whole scene's content",
         [](Recorder& o, Recorder& other, RoutineId) {
             // The other object goes first and the owner second, so the owner is destroyed while
             // its own condition is still running.
             DestroyImmediate(&other.Owner());
             DestroyImmediate(&o.Owner());
         },
         0},
    };
    for (const Case& c : cases) {
        scene = std::make_unique<Scene>(&clock);
        auto* owner = scene->CreateObject("O")->AddComponent<Recorder>();
        auto* other = scene->CreateObject("X")->AddComponent<Recorder>();
        owner->SetName("owner");
        other->SetName("other");
        Ref<Recorder> ownerRef(owner), otherRef(other);
        int resumed = 0;
        // Declared ahead and captured by reference, because the id is known only when StartRoutine
        // returns. The case that stops its own routine relies on the condition being evaluated
        // after that.
        RoutineId id = 0;
        bool acted = false;
        id = owner->StartRoutine(WaitOn(
            *owner,
            [&] {
                // Acts once only: after the first time the refs may be empty, and dereferencing
                // them again would be invalid. The flag is set before the call, so a nested
                // evaluation cannot repeat it.
                if (!acted) {
                    acted = true;
                    c.act(*ownerRef, *otherRef, id);
                }
            },
            resumed));
        other->StartRoutine(WaitOn(
            *other, [] {}, resumed));
        Step(3);
        EXPECT_EQ(resumed, c.resumed) << c.what;
        // Routines that finished, were stopped or lost their owner must all have left the
        // scheduler.
        EXPECT_EQ(scene->Routines().Count(), 0u) << c.what;
    }
}

TEST_F(Destroying, ManyUnstartedComponentsDestroyedBetweenFramesLeaveTheOthersToStartInOrder) {
    // Bursts of instantiate and destroy with no frame between, as a pool warming up does: the
    // start list is compacted along the way and must keep its order.
    std::vector<Ref<SceneObject>> made;
    Journal survivors;
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = scene->CreateObject("c" + std::to_string(i));
        o->AddComponent<Recorder>();
        made.emplace_back(o);
        // Destroys the object made just before, in two rounds out of three: i = 1 removes c0, i =
        // 2 removes c1, i = 3 removes nothing, i = 4 removes c3. What stays is c2, c5 and so on up
        // to c299, 100 objects.
        if (i % 3 != 0)
            scene->DestroyImmediate(made[static_cast<std::size_t>(i - 1)].Get());
    }
    // Walks the objects in creation order, so survivors is also the order in which Start is
    // expected.
    for (const auto& ref : made)
        if (ref)
            survivors.push_back(ref->Name() + ".Start");
    ASSERT_EQ(survivors.size(), 100u);
    EXPECT_EQ(scene->ComponentCount(), 100u);
    // Drops the entries from creation and destruction, leaving only what the next frame records.
    Recorder::Journal().clear();
    Step();
    Journal starts;
    for (const std::string& e : Recorder::Journal())
        if (e.ends_with(".Start"))
            starts.push_back(e);
    // Compares whole lists, so a missing, repeated or misplaced Start fails.
    EXPECT_EQ(starts, survivors);
}

} // namespace
} // namespace sb::testing
