#include "engine/scene/SceneObject.h"
#include "tests/support/SceneFixture.h"

namespace sb::testing {
namespace {

// Runs whatever routine a test hands it and notes the frame of every step.
class Runner : public Component {
    SB_OBJECT(Runner, Component)
public:
    std::vector<std::int64_t> frames;
    void Mark() { frames.push_back(Time().FrameCount()); }
    bool lateUpdateRan = false;

protected:
    void LateUpdate() override { lateUpdateRan = true; }
};

class Routines : public SceneFixture {
protected:
    Runner* MakeRunner() { return scene->CreateObject("R")->AddComponent<Runner>(); }
};

Routine WaitThenMark(Runner& r, float seconds) {
    r.Mark();
    co_await WaitForSeconds{seconds};
    r.Mark();
}

TEST_F(Routines, WaitsResumeOnTheExpectedFrame) {
    struct Case {
        float seconds;
        std::int64_t resumeFrame; // started between frames 0 and 1
    };
    // At 1/60 s frames, 0.1 s is six frames; a zero wait still lasts until the next frame.
    const Case cases[] = {{0.1f, 6}, {0.0f, 1}, {0.05f, 3}, {1.0f, 60}, {0.11f, 7}};
    for (const Case& c : cases) {
        scene = std::make_unique<Scene>(&clock);
        Runner* r = MakeRunner();
        r->StartRoutine(WaitThenMark(*r, c.seconds));
        ASSERT_EQ(r->frames.size(), 1u) << "runs synchronously up to its first wait";
        Step(static_cast<int>(c.resumeFrame) + 2);
        ASSERT_EQ(r->frames.size(), 2u) << c.seconds;
        EXPECT_EQ(r->frames[1], c.resumeFrame) << c.seconds;
    }
}

Routine Realtime(Runner& r) {
    co_await WaitForSecondsRealtime{0.5f};
    r.Mark();
}

TEST_F(Routines, UnscaledWaitsIgnoreTheTimeScale) {
    Runner* r = MakeRunner();
    scene->Time().SetTimeScale(0);
    r->StartRoutine(WaitThenMark(*r, 0.1f));
    r->StartRoutine(Realtime(*r));
    Step(40);
    ASSERT_EQ(r->frames.size(), 2u); // the scaled wait never ends; the realtime one did
    EXPECT_EQ(r->frames[1], 30);
}

Routine Child(Runner& r) {
    co_await NextFrame{};
    r.Mark();
    co_await NextFrame{};
    r.Mark();
}
Routine Parent(Runner& r) {
    co_await Child(r);
    r.Mark();
    co_await EndOfFrame{};
    r.Mark();
}

TEST_F(Routines, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    Runner* r = MakeRunner();
    r->StartRoutine(Parent(*r));
    Step(2);
    // Child at frames 1 and 2, the parent right after in frame 2, then at the end of frame 2.
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{1, 2, 2, 2}));
    EXPECT_EQ(scene->Routines().Count(), 0u);
}

Routine Forever(Runner& r) {
    while (true) {
        co_await NextFrame{};
        r.Mark();
    }
}

TEST_F(Routines, StopOnRequestDeactivationAndDestruction) {
    Runner* r = MakeRunner();
    const RoutineId id = r->StartRoutine(Forever(*r));
    Step(2);
    r->StopRoutine(id);
    Step(2);
    EXPECT_EQ(r->frames.size(), 2u);

    r->StartRoutine(Forever(*r));
    Step();
    r->Owner().SetActive(false);
    Step(2);
    EXPECT_EQ(r->frames.size(), 3u);
    r->Owner().SetActive(true);
    Step(2);
    EXPECT_EQ(r->frames.size(), 3u) << "deactivation ends routines for good";

    // An inactive object cannot start one.
    r->Owner().SetActive(false);
    EXPECT_EQ(r->StartRoutine(Forever(*r)), 0u);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
    r->Owner().SetActive(true);

    r->StartRoutine(Forever(*r));
    scene->DestroyImmediate(&r->Owner());
    Step(2);
    EXPECT_EQ(scene->Routines().Count(), 0u);
}

Routine StopsItself(Runner& r, RoutineId& self) {
    r.Mark();
    co_await NextFrame{};
    r.StopRoutine(self);
    r.Mark(); // runs: stopping takes effect at the next wait
    co_await NextFrame{};
    r.Mark();
}

TEST_F(Routines, ARoutineCanStopItself) {
    Runner* r = MakeRunner();
    RoutineId id = 0;
    id = r->StartRoutine(StopsItself(*r, id));
    Step(3);
    EXPECT_EQ(r->frames, (std::vector<std::int64_t>{0, 1}));
}

} // namespace
} // namespace sb::testing
