/*
 * Drives an Animator through small clips and controllers written as JSON to a temporary folder,
 * and checks its state, the properties it writes and the events it calls. The fixture registers
 * the types, writes the files and opens a content database; MakeMenu then builds an object with a
 * Menu, an Animator and a Badge child. A test sets parameters and steps whole frames of 1/60 s, so
 * the expected numbers follow from frame counts. A state reached without a blend is entered at
 * time 0 on the step that takes the transition.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace sb::testing {
namespace {

namespace fs = std::filesystem;

// Receives the animation events, as a menu would.
class Menu : public Component {
    SB_OBJECT(Menu, Component)
public:
    float glow = 0;
    std::vector<std::string> calls;
    // Switches off the animator's own object from inside its event call, so the animator has to
    // cope with being disabled in mid-update.
    void DisableNow() {
        calls.push_back("DisableNow");
        Owner().SetActive(false);
    }
    void Ping(std::int64_t n) { calls.push_back("Ping " + std::to_string(n)); }
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("glow", glow);
    }
};

class AnimatorTest : public SceneFixture {
protected:
    // The process id and the test's name go into the folder's name, so tests running in parallel
    // processes don't write over each other's files.
    AnimatorTest()
        : root(fs::temp_directory_path() /
               ("sb-anim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(root);
        RegisterAnimTypes();
        Types::Register<Menu>();
        Methods::Register<Menu>("DisableNow", &Menu::DisableNow);
        Methods::Register<Menu, std::int64_t>("Ping", &Menu::Ping);
        // Both tangents are 2, the slope of a rise from 0 to 1 in 0.5 s, so the line is straight
        // and 0.25 s gives 0.5. A single key switches Badge on from time 0.
        Write("anim/show.json", R"({"type": "AnimationClip", "tracks": [
            {"property": "localScale", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 2},
                                                         {"time": 0.5, "value": 1, "inTangent": 2}]}},
            {"path": "Badge", "property": "active", "curve": {"keys": [{"time": 0, "value": 1}]}}]})");
        // A fall from 1 to 0 in 0.25 s has slope -4, again a straight line. Only y has a track, so
        // x and z keep their values, and the event sits at the clip's very end.
        Write("anim/hide.json", R"({"type": "AnimationClip", "tracks": [
            {"property": "localScale.y", "curve": {"keys": [{"time": 0, "value": 1, "outTangent": -4},
                                                           {"time": 0.25, "value": 0, "inTangent": -4}]}}],
            "events": [{"time": 0.25, "function": "DisableNow"}]})");
        Write("anim/pulse.json", R"({"type": "AnimationClip", "loop": true, "length": 0.5, "tracks": [
            {"component": "Menu", "property": "glow",
             "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 0.5, "value": 1, "inTangent": 2}]}}],
            "events": [{"time": 0.1, "function": "Ping", "argument": "INT", "intArgument": 7}]})");
        // Idle has no motion and so writes nothing. It goes to Pulse when visible is set and count
        // is 3; count starts at 2, so visible alone is not enough. Hide can be reached from any
        // state and has no transition out. Pulse is left through a 0.2 s blend.
        Write("anim/menu.json", R"({"type": "AnimatorController",
            "parameters": [{"name": "Show"}, {"name": "Hide"}, {"name": "visible", "type": "BOOL"},
                           {"name": "count", "type": "INT", "defaultInt": 2}, {"name": "speed", "type": "FLOAT"}],
            "states": [
              {"name": "Idle", "transitions": [
                 {"to": "Show", "conditions": [{"parameter": "Show", "mode": "IF"}]},
                 {"to": "Pulse", "conditions": [{"parameter": "visible", "mode": "IF"},
                                                {"parameter": "count", "mode": "EQUALS", "threshold": 3}]}]},
              {"name": "Show", "motion": "anim/show", "transitions": [
                 {"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
              {"name": "Hide", "motion": "anim/hide"},
              {"name": "Pulse", "motion": "anim/pulse", "transitions": [
                 {"to": "Idle", "duration": 0.2, "conditions": [{"parameter": "speed", "mode": "GREATER", "threshold": 1}]}]}],
            "anyStateTransitions": [{"to": "Hide", "conditions": [{"parameter": "Hide", "mode": "IF"}]}]})");
        // A state whose clip ends and holds its last pose, with a transition on a bool and one that
        // also waits for its exit time (three passes of the clip).
        Write("anim/hold.json", R"({"type": "AnimatorController",
            "parameters": [{"name": "go", "type": "BOOL"}, {"name": "late", "type": "BOOL"}],
            "states": [
              {"name": "Held", "motion": "anim/show", "transitions": [
                 {"to": "Gone", "conditions": [{"parameter": "go", "mode": "IF"}]},
                 {"to": "Gone", "hasExitTime": true, "exitTime": 3, "conditions": [{"parameter": "late", "mode": "IF"}]}]},
              {"name": "Gone"}]})");
        db = std::make_unique<ContentDatabase>(root);
    }
    ~AnimatorTest() override { fs::remove_all(root); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    Animator* MakeMenu() {
        SceneObject* o = scene->CreateObject("Menu");
        // Built while switched off, so the animator already has its controller when it is first
        // enabled; that must stay the last step.
        o->SetActive(false);
        menu = o->AddComponent<Menu>();
        scene->CreateObject("Badge", o)->SetActive(false);
        auto* a = o->AddComponent<Animator>();
        a->controller = db->LoadRef<AnimatorController>("anim/menu");
        o->SetActive(true);
        return a;
    }

    // Swaps the controller before the first step, so no frame runs with the menu's states. Sixty
    // frames put Held at 1 s, two lengths of its clip, and the tests count on from there.
    Animator* MakeHeld() {
        Animator* a = MakeMenu();
        a->controller = db->LoadRef<AnimatorController>("anim/hold");
        Step(60); // a second: the half-second clip has ended
        EXPECT_TRUE(a->IsInState("Held"));
        return a;
    }

    fs::path root;
    std::unique_ptr<ContentDatabase> db;
    Menu* menu = nullptr;
};

TEST_F(AnimatorTest, ParametersAreListedWithHashesAndCheckedByType) {
    Animator* a = MakeMenu();
    ASSERT_EQ(a->ParameterCount(), 5);
    for (const auto& p : a->Parameters())
        EXPECT_EQ(p.nameHash, Animator::StringToHash(p.name));
    EXPECT_EQ(a->GetInteger("count"), 2) << "authored default";
    a->SetTrigger("Show");
    EXPECT_TRUE(a->GetTrigger("Show"));
    a->ResetTrigger(Animator::StringToHash("Show"));
    EXPECT_FALSE(a->GetTrigger("Show"));
    a->SetBool("visible", true);
    a->SetFloat(Animator::StringToHash("speed"), 0.5f);
    EXPECT_TRUE(a->GetBool("visible"));
    EXPECT_EQ(a->GetFloat("speed"), 0.5f);
    EXPECT_TRUE(a->HasParameter("Hide"));
    EXPECT_FALSE(a->HasParameter("Fly"));

    // A setter of the wrong type and an unknown name only warn. The whole list of warnings is
    // compared, so the calls above, HasParameter("Fly") among them, must have logged none.
    a->SetBool("Show", true);
    a->SetTrigger("Fly");
    EXPECT_EQ(log.Messages(LogLevel::WARNING),
              (std::vector<std::string>{"Animator on Menu: 'Show' is a TRIGGER, not a BOOL",
                                        "Animator on Menu: no parameter 'Fly'"}));
}

TEST_F(AnimatorTest, ATriggerStartsTheStateWhoseClipAnimatesAndExitTimeLeavesIt) {
    Animator* a = MakeMenu();
    SceneObject& o = a->Owner();
    Step(2);
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetTrigger("Show");
    Step(1);
    EXPECT_TRUE(a->IsInState("Show"));
    EXPECT_FALSE(a->GetTrigger("Show")) << "a transition uses its trigger up";
    EXPECT_EQ(o.LocalScale(), Vec3(0)) << "entered at time 0";
    EXPECT_TRUE(o.Find("Badge")->ActiveSelf());
    Step(15); // 0.25 s into a straight 0..1 line over 0.5 s
    EXPECT_NEAR(o.LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(o.LocalScale().z, 0.5f, 1e-4f);
    Step(15);
    EXPECT_TRUE(a->IsInState("Idle")) << "exit time 1 reached";
    EXPECT_NEAR(o.LocalScale().x, 1.0f, 1e-4f) << "the last pose stays";
}

TEST_F(AnimatorTest, ConditionsOnBoolsAndIntegersMustAllHold) {
    Animator* a = MakeMenu();
    a->SetBool("visible", true);
    Step(3);
    EXPECT_TRUE(a->IsInState("Idle")) << "count is 2, not 3";
    a->SetInteger("count", 3);
    Step(1);
    EXPECT_TRUE(a->IsInState("Pulse"));
}

TEST_F(AnimatorTest, HideFromAnyStateEndsWithItsEventAndStopsTheAnimator) {
    Animator* a = MakeMenu();
    a->SetTrigger("Show");
    // The first of these steps enters Show at time 0, so four frames have played when Hide is
    // triggered. The x checked below is 2 * 5/60 = 5/30: the step that takes the transition still
    // moves Show on by one frame.
    Step(5);
    a->SetTrigger("Hide");
    Step(1);
    EXPECT_TRUE(a->IsInState("Hide"));
    Step(14);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    EXPECT_NEAR(a->Owner().LocalScale().y, 1.0f - 4 * 14.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(a->Owner().LocalScale().x, 5.0f / 30.0f, 1e-3f) << "only y is animated by the hide clip";
    EXPECT_TRUE(menu->calls.empty());
    // The fifteenth frame reaches the event at 0.25 s. The one after it leaves room for rounding,
    // and must not call the event again.
    Step(2);
    EXPECT_EQ(menu->calls, std::vector<std::string>{"DisableNow"});
    EXPECT_FALSE(a->Owner().ActiveSelf());
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsEveryPassAndBlendOutOverTheDuration) {
    Animator* a = MakeMenu();
    a->SetBool("visible", true);
    a->SetInteger("count", 3);
    Step(1);
    ASSERT_TRUE(a->IsInState("Pulse"));
    Step(60); // a second of a 0.5 s loop
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Ping 7", "Ping 7"}));
    EXPECT_NEAR(menu->glow, 0.0f, 0.04f);
    Step(9); // 0.15 s into the third pass
    EXPECT_NEAR(menu->glow, 0.3f, 1e-3f);

    // With visible still set and count at 3, Idle would lead straight back to Pulse.
    a->SetBool("visible", false);
    a->SetFloat("speed", 2);
    // Ten frames into the pass, glow is 2 * 10/60 = 0.3333. The blend takes 0.2 s, twelve frames
    // counted from here.
    Step(1); // the blend begins where Pulse stands now: glow 0.3333
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->NextStateName(), "Idle");
    // Pulse runs on while it fades: sixteen frames in, it gives 0.5333 by itself, and half the way
    // to 0.3333 makes 0.4333.
    Step(6); // half way: Idle leaves glow alone, so it blends back to where it stood
    EXPECT_NEAR(menu->glow, 0.5333f + (0.3333f - 0.5333f) * 0.5f, 1e-3f);
    Step(6);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_NEAR(menu->glow, 0.3333f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerSetBeforeTheFirstEnableIsKeptAndALaterEnableStartsOver) {
    // A component that wakes before the animator in the same activation (a menus controller hiding its
    // menus as the interface is built) sets a trigger first.
    SceneObject* o = scene->CreateObject("Menu");
    o->SetActive(false);
    menu = o->AddComponent<Menu>();
    auto* a = o->AddComponent<Animator>();
    a->controller = db->LoadRef<AnimatorController>("anim/menu");
    a->SetTrigger("Hide");
    o->SetActive(true);
    EXPECT_TRUE(a->GetTrigger("Hide"));
    Step(1);
    EXPECT_TRUE(a->IsInState("Hide"));
    Step(20);
    EXPECT_FALSE(o->ActiveSelf()) << "the hide ran and switched the object off";
    a->SetTrigger("Show"); // while off: forgotten when it comes back, as before
    // This enable drops both the trigger and the Hide state; if either were kept, the next step
    // would not end in Idle.
    o->SetActive(true);
    EXPECT_FALSE(a->GetTrigger("Show"));
    Step(1);
    EXPECT_TRUE(a->IsInState("Idle"));
}

// A finished clip still holds its pose every frame: what else writes its properties is put back,
// on the objects its paths name now.
TEST_F(AnimatorTest, AFinishedClipKeepsPuttingItsLastPoseBack) {
    Animator* a = MakeHeld();
    SceneObject& o = a->Owner();
    EXPECT_EQ(o.LocalScale(), Vec3(1));
    for (int frame = 0; frame < 3; ++frame) {
        o.SetLocalScale(Vec3(5));
        o.Find("Badge")->SetActive(false);
        Step(1);
        EXPECT_EQ(o.LocalScale(), Vec3(1)) << frame;
        EXPECT_TRUE(o.Find("Badge")->ActiveSelf()) << frame;
    }
    // The badge it drove is replaced by another of the same name.
    DestroyImmediate(o.Find("Badge"));
    // The track names its object by path, so the pose must reach the new Badge and not cling to
    // the destroyed one.
    SceneObject* badge = scene->CreateObject("Badge", &o);
    badge->SetActive(false);
    Step(1);
    EXPECT_TRUE(badge->ActiveSelf());
    // 60 frames in MakeHeld, 3 in the loop and 1 here make 64, or 1.0667 s. Over a 0.5 s clip that
    // is 2.133: the value does not stop at 1 when the clip ends.
    EXPECT_NEAR(a->NormalizedTime(), 64 / 60.0f / 0.5f, 1e-4f) << "its time still runs";
}

// A state with nothing left to play still answers its parameters the frame they change, and an
// exit time it waits for still comes.
TEST_F(AnimatorTest, AHeldStateLeavesTheFrameItsConditionsHold) {
    // Exit time 3 means three lengths of a 0.5 s clip, 1.5 s in all; MakeHeld has used up 1 s, so
    // 30 frames remain. A bool keeps no trace of having been set, so setting it back before the
    // next step leaves the state where it is. The cap of 90 frames below ends that case.
    const struct {
        const char* what;
        std::function<void(Animator&)> set;
        int framesToLeave; // -1: stays
    } cases[] = {
        {"a bool set", [](Animator& a) { a.SetBool("go", true); }, 1},
        {"a bool set and set back", [](Animator& a) { a.SetBool("go", true), a.SetBool("go", false); }, -1},
        {"a condition that waits for 1.5 s into the state", [](Animator& a) { a.SetBool("late", true); }, 30},
    };
    for (const auto& c : cases) {
        Animator* a = MakeHeld();
        c.set(*a);
        int frames = 0;
        while (a->IsInState("Held") && frames < 90) {
            Step(1);
            ++frames;
        }
        EXPECT_EQ(a->IsInState("Held") ? -1 : frames, c.framesToLeave) << c.what;
        DestroyImmediate(&a->Owner());
    }
}

} // namespace
} // namespace sb::testing
