// The frame loop calls only what components override, and keeps creation order while components
// are enabled and disabled from inside the walk.
#include "Recorder.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using ::testing::ElementsAreArray;
using Journal = std::vector<std::string>;

// Overrides nothing per frame.
class Idle final : public Component {
    SB_OBJECT(Idle, Component)
};

// Only a physics-step callback, counted.
class Stepper final : public Component {
    SB_OBJECT(Stepper, Component)
public:
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

class FrameLists : public SceneFixture {
protected:
    FrameLists() { Recorder::Journal().clear(); }
    Journal Take() {
        Journal out = Recorder::Journal();
        Recorder::Journal().clear();
        return out;
    }
    std::vector<std::size_t> Sizes() const {
        return {scene->FrameListSize(FramePhase::FIXED_UPDATE), scene->FrameListSize(FramePhase::UPDATE),
                scene->FrameListSize(FramePhase::LATE_UPDATE)};
    }
};

TEST_F(FrameLists, ComponentsStayOnlyOnTheListsOfWhatTheyOverride) {
    for (int i = 0; i < 50; ++i)
        scene->CreateObject("I")->AddComponent<Idle>();
    scene->CreateObject("S")->AddComponent<Stepper>();
    Recorder* r = scene->CreateObject("R")->AddComponent<Recorder>();
    Step(3);
    // Recorder: Update and LateUpdate; Stepper: FixedUpdate; the idle ones nothing.
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{1, 1, 1}));
    r->SetEnabled(false);
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{1, 0, 0}));
    r->SetEnabled(true);
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{1, 1, 1}));
    r->Owner().SetActive(false);
    r->Owner().SetActive(true);
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAreArray(Journal{"R.Update", "R.LateUpdate"}));
    DestroyImmediate(&r->Owner());
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{1, 0, 0}));
}

// A component switched back on from inside Update runs this frame when it comes after the caller in
// creation order, and from the next frame when it comes before: the order is creation order.
TEST_F(FrameLists, ReenabledDuringTheWalkKeepsCreationOrder) {
    struct Case {
        const char* name;
        bool victimFirst;
        Journal expected;
    };
    const Case cases[] = {
        {"victim after the caller", false, {"A.Update", "V.Update", "A.LateUpdate", "V.LateUpdate"}},
        {"victim before the caller", true, {"A.Update", "V.LateUpdate", "A.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>(&clock, "Test");
        Recorder* victim = nullptr;
        Recorder* caller = nullptr;
        if (c.victimFirst)
            victim = scene->CreateObject("V")->AddComponent<Recorder>();
        caller = scene->CreateObject("A")->AddComponent<Recorder>();
        if (!c.victimFirst)
            victim = scene->CreateObject("V")->AddComponent<Recorder>();
        // Fillers around them, so an insertion moves entries the walk has still to reach.
        for (int i = 0; i < 4; ++i)
            scene->CreateObject("F")->AddComponent<Stepper>();
        Step();
        victim->SetEnabled(false);
        bool enable = true;
        caller->onUpdate = [&](Recorder&) {
            if (std::exchange(enable, false))
                victim->SetEnabled(true);
        };
        Take();
        Step();
        Journal frame = Take();
        std::erase_if(frame, [](const std::string& s) { return s == "V.OnEnable"; });
        EXPECT_THAT(frame, ElementsAreArray(c.expected));
        Step();
        EXPECT_THAT(Take(),
                    ElementsAreArray(c.victimFirst
                                         ? Journal{"V.Update", "A.Update", "V.LateUpdate", "A.LateUpdate"}
                                         : Journal{"A.Update", "V.Update", "A.LateUpdate", "V.LateUpdate"}));
    }
}

TEST_F(FrameLists, ASlowFrameCatchesUpWithAFewStepsAndGameTimeSlows) {
    Stepper* s = scene->CreateObject("S")->AddComponent<Stepper>();
    Step();
    const double before = scene->Time().Time();
    const int stepsBefore = s->steps;
    Step(1, 1.0 / 3.0);
    const int cap = scene->Time().MaximumFixedStepsPerFrame();
    EXPECT_EQ(s->steps - stepsBefore, cap);
    EXPECT_NEAR(scene->Time().Time() - before, cap * scene->Time().FixedDeltaTime(), 0.021);
    EXPECT_LE(scene->Time().FixedTime(), scene->Time().Time() + 1e-9);
    // Ordinary frames are untouched: 60 frames of 1/60 s are one second of game time.
    const double t = scene->Time().Time();
    Step(60);
    EXPECT_NEAR(scene->Time().Time() - t, 1.0, 1e-6);
}

} // namespace
} // namespace sb::testing
