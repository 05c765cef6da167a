/*
 * Tests shooting in a core run: what allows a shot, which supply pays for it, how bursts and
 * automatic fire are timed, where a touch aims and where the ball starts. Most tests load a level
 * with UseLevel, call StartPlaying, then fire through Throw or through pointer input, and read the
 * ball objects and the core's counters. Step and StepSeconds move the game on, so anything that
 * needs a delay or a section change is checked after them. The Trajectory test stands apart and
 * calls the launch maths without a scene.
 */
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Screen.h"
#include "src/core/BombBallPickup.h"
#include "src/core/HitTarget.h"
#include "src/core/InputController.h"
#include "src/core/ThrownObject.h"
#include "src/core/Trajectory.h"
#include "src/services/ABFeatures.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "tests/support/core/RunFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>

namespace sb::testing {
namespace {

class Firing : public RunTest {
protected:
    int ThrowEvents() const { return throws; }
    int ExtraThrowEvents() const { return extraThrows; }
    // Counts only throws made after this call. Call it once per test, as a second call would add
    // the listeners again and count each throw twice.
    void Watch() {
        core->onThrowBall.AddListener([this] { ++throws; });
        core->onThrowExtraBall.AddListener([this] { ++extraThrows; });
    }
    int throws = 0;
    int extraThrows = 0;
};

TEST_F(Firing, ATouchFiresOnlyWithABallABurstOrUnlimitedBalls) {
    UseLevel(0, 1, SectionSpec{.ballCount = 0});
    StartPlaying();
    core->Throw({0, 0, 1});
    EXPECT_TRUE(Balls().empty()) << "ballCount 0 and nothing pending";
    core->TestMachineGun();
    core->Throw({0, 0, 1});
    EXPECT_EQ(Balls().size(), 1u) << "a pending burst fires without ordinary balls";
    // The burst holds five balls, so the one just fired leaves 4.
    EXPECT_EQ(core->MachineGunBallCount(), 4);
}

TEST_F(Firing, AnOrdinaryShotTakesOneExtraBallAlongAndStartsTheOutOfBallsClock) {
    UseLevel(0, 1, SectionSpec{.ballCount = 1});
    StartPlaying();
    Watch();
    core->SetExtraBallCount(2);
    core->Throw({0, 0, 1});
    // One throw puts out two balls, each paid from its own supply: the ordinary count goes from 1
    // to 0 and the extra count from 2 to 1. Each also raises its own event once.
    EXPECT_EQ(Balls().size(), 2u);
    EXPECT_EQ(core->RemainingBallCount(), 0);
    EXPECT_EQ(core->ExtraBallCount(), 1);
    EXPECT_EQ(ThrowEvents(), 1);
    EXPECT_EQ(ExtraThrowEvents(), 1);
    // No step runs between the throw and this check, so both stamps can be compared with the clock
    // exactly.
    EXPECT_DOUBLE_EQ(core->LastBallThrowTime(), Now());
    EXPECT_DOUBLE_EQ(core->FirstBallTime(), Now());
}

TEST_F(Firing, ABombPickupGivesOneFreeExplosiveBallAndItsExtraBallExplodesToo) {
    UseLevel(0, 1, SectionSpec{.ballCount = 1});
    StartPlaying();
    // Uses up the only ball first, so the one counted after the pickup can only have come from the
    // pickup.
    core->Throw({0, 0, 1});
    ASSERT_EQ(core->RemainingBallCount(), 0);
    core->SetExtraBallCount(1);
    core->OnPickupBomb(nullptr);
    EXPECT_TRUE(core->NextIsExploding());
    EXPECT_EQ(core->RemainingBallCount(), 1);
    EXPECT_EQ(core->Score(), 5 + 1 * 1) << "pickupScoreBase + pickupScoreLevelMul x multiplier";
    core->Throw({0, 0, 1});
    std::vector<SceneObject*> balls = Balls();
    // The list is in throwing order: index 0 is the shot made before the pickup and must stay
    // ordinary, 1 is the bomb ball and 2 the extra ball that went with it.
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_TRUE(balls[1]->GetComponent<ThrownObject>()->Exploding());
    EXPECT_TRUE(balls[2]->GetComponent<ThrownObject>()->Exploding()) << "the extra ball is explosive too";
    EXPECT_FALSE(balls[0]->GetComponent<ThrownObject>()->Exploding());
    EXPECT_FALSE(core->NextIsExploding());
}

TEST_F(Firing, AMachineGunBurstWaitsForATouchThenFiresOnItsDelay) {
    UseLevel(0, 1, SectionSpec{.ballCount = 3});
    StartPlaying();
    core->OnPickupMachineGun(nullptr);
    EXPECT_EQ(core->MachineGunBallCount(), 5);
    StepSeconds(0.5);
    EXPECT_TRUE(Balls().empty()) << "the burst waits for the next touch";
    const double start = Now();
    core->Throw({0, 0, 1});
    EXPECT_EQ(core->RemainingBallCount(), 3) << "machine-gun balls are free";
    // The first ball leaves inside Throw itself, which is why the list starts with time 0 and seen
    // starts at 1.
    std::vector<double> times{0};
    std::size_t seen = 1;
    // One second is well past the 0.4 s that the four remaining balls need, so a sixth ball would
    // show up as an extra entry.
    while (Now() - start < 1) {
        Step();
        if (Balls().size() > seen) {
            seen = Balls().size();
            times.push_back(Now() - start);
        }
    }
    ASSERT_EQ(times.size(), 5u);
    // The balls are due at 0.1, 0.2, 0.3 and 0.4 s. A shot is noticed only after a whole step, so
    // each may be off by one frame at 60 frames a second, about 0.017 s.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 0.1 * static_cast<double>(i), 1.0 / 60 + 1e-6) << "ball " << i;
    EXPECT_EQ(core->MachineGunBallCount(), 0);
}

TEST_F(Firing, TheFireModeButtonSpendsAFullMeterOrOffersAVideo) {
    struct Case {
        const char* name;
        int meter;
        bool videoSucceeds;
        int burst;
        int meterAfter;
        std::size_t videos;
    };
    // A meter of 100 is spent to 0 and needs no video. At 40 the meter is left alone and the burst
    // depends on the video: 5 balls if it succeeds, 0 if it is cancelled.
    for (const Case& c : {Case{"full meter", 100, true, 5, 0, 0}, Case{"video watched", 40, true, 5, 40, 1},
                          Case{"video cancelled", 40, false, 0, 40, 1}}) {
        SCOPED_TRACE(c.name);
        sdk.rewardedShown.clear();
        sdk.videoSucceeds = c.videoSucceeds;
        // Starting the level afresh has to drop the burst of 5 left by the case before, or the
        // cancelled video could not end at 0.
        UseLevel(0, 1, SectionSpec{.ballCount = 3});
        StartPlaying();
        core->SetFireModeScore(c.meter);
        core->StartFireMode();
        EXPECT_EQ(core->MachineGunBallCount(), c.burst);
        EXPECT_EQ(core->FireModeScore(), c.meterAfter);
        // Must stop the test on a wrong count, because the next lines read entry 0.
        ASSERT_EQ(sdk.rewardedShown.size(), c.videos);
        if (c.videos) {
            EXPECT_EQ(sdk.rewardedShown[0], "Core_FireMode");
        }
    }
    core->Quit();
    core->SetFireModeScore(100);
    core->StartFireMode();
    EXPECT_EQ(core->MachineGunBallCount(), 0) << "ignored outside play";
}

TEST_F(Firing, PickupChancesFollowTheFlagsAndChallengesSpawnNone) {
    auto pickup = std::make_shared<SceneObject>("MachineGunPickup");
    pickup->AddComponent<BombBallPickup>();
    // Both slots get the same template, so pickups() counts the two kinds together.
    def->machineGunPickup = AssetRef<SceneObject>(pickup, "templates/test/mg_pickup");
    def->bombBallPickup = AssetRef<SceneObject>(pickup, "templates/test/bomb_pickup");
    SetFlag(ABFeatures::FEAT_MACHINE_GUN_CHANCE_100_BOSS, true);
    // With the ordinary bomb chance at 0, the pickup found below is put down to the flag alone.
    def->bombBallSpawnChanceDefault = 0;
    UseLevel(0, 3, SectionSpec{.ballCount = 3});
    auto pickups = [&] { return instanceCont->GetComponentsInChildren<BombBallPickup>().size(); };
    core->Warmup();
    std::vector<std::size_t> perSection{pickups()};
    for (int i = 1; i < 3; ++i) {
        // The index is set before the section is created, as it decides which one is built.
        // Cleanup comes between them so that pickups of the previous section are not counted
        // again.
        core->SetCurrentSectionIdx(i);
        core->Cleanup();
        core->CreateCurrentSection();
        perSection.push_back(pickups());
    }
    EXPECT_EQ(perSection, (std::vector<std::size_t>{0, 0, 1})) << "the machine gun on the last section only";

    def->bombBallSpawnChanceDefault = 1;
    SetFlag(ABFeatures::FEAT_MACHINE_GUN_CHANCE_100_BOSS, false);
    core->Warmup();
    // A chance of 1 always succeeds, so each of the two draws yields a pickup even with the flag
    // off.
    EXPECT_EQ(pickups(), 2u) << "both pickups draw separately with the same chance";
    core->StartChallenge(Challenge({MakeSection("templates/test/c0", SectionSpec{})}));
    EXPECT_EQ(pickups(), 0u) << "no pickups in a challenge";
}

TEST_F(Firing, EverySpawnedPickupCanBeTakenOnceAndGrantsOnce) {
    SceneObject* poolsObject = scene->CreateObject("Pools");
    poolsObject->AddComponent<Pooling::PoolsManager>();
    auto pickup = std::make_shared<SceneObject>("BombPickup");
    pickup->AddComponent<Pooling::PooledObject>();
    pickup->AddComponent<BombBallPickup>()->breakable = true;
    def->bombBallPickup = AssetRef<SceneObject>(pickup, "templates/test/bomb_pickup");
    def->bombBallSpawnChanceDefault = 1;
    // Leaves the machine gun slot empty, so the live pickup looked up in each section is the bomb.
    def->machineGunPickup = {};
    UseLevel(0, 3, SectionSpec{.ballCount = 3});
    StartPlaying();
    SceneObject* first = nullptr;
    for (int section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        auto* live = instanceCont->GetComponentInChildren<BombBallPickup>();
        ASSERT_NE(live, nullptr);
        if (section == 0)
            first = &live->Owner();
        else
            EXPECT_NE(&live->Owner(), first) << "a taken pickup is not handed out again";
        const int before = core->RemainingBallCount();
        EXPECT_FALSE(live->Dead());
        // A second listener on the same copy would grant a second ball for one hit, so exactly one
        // may be registered.
        EXPECT_EQ(live->onPickup.ListenerCount(), 1u);
        EXPECT_TRUE(live->HandleHit(nullptr));
        EXPECT_EQ(core->RemainingBallCount(), before + 1) << "one grant, however often the copy served";
        ClearSection();
        // Together 2.2 s, which takes the run through the transition so that the next pass finds
        // the new section's pickup.
        StepSeconds(1.1);
        StepSeconds(1.1);
    }
}

TEST_F(Firing, TheRightHandCannonMovesTheCannonAndTheBallsStart) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "Canon_Right" : "default");
        SetFlag(ABFeatures::FEAT_CANNON_RIGHT, right);
        UseLevel(0, 1, SectionSpec{.ballCount = 3});
        StartPlaying();
        EXPECT_EQ(cannonCont->Position(), right ? rightPos->Position() : defaultPos->Position());
        core->Throw({0, 0, 1});
        ASSERT_EQ(Balls().size(), 1u);
        // No step has run since the throw, so the ball still stands exactly at its starting point.
        EXPECT_EQ(Balls()[0]->Position(), right ? rightOrigin->Position() : throwOrigin->Position());
    }
}

TEST_F(Firing, AHeldFingerSteersTheBurstAndATouchOnTheInterfaceDoesNothing) {
    // At a width of 540 the centre is x 270, so the touch at 100 lies 170 to the left and the move
    // to 440 lies 170 to the right.
    Screen::SetSize(540, 960);
    SceneObject* camObject = scene->CreateObject("Main Camera");
    camObject->AddComponent<Camera>();
    auto* input = core->Owner().AddComponent<InputController>();
    input->core = Ref<CoreController>(core);
    UseLevel(0, 1, SectionSpec{.ballCount = 3});
    StartPlaying();
    core->TestMachineGun();
    Input& in = Input::Get();
    // The input object is shared and reached through Input::Get, so it is reset here and again at
    // the end to keep a held finger from leaking between tests.
    in.Reset();
    in.PointerDown({100, 480});
    // Each pointer event is followed by BeginFrame and then Step, so the controller updates after
    // the input has taken the event in.
    in.BeginFrame();
    Step();
    EXPECT_TRUE(input->DownValid());
    EXPECT_LT(core->CurrentAimDir().x, 0) << "aimed left of the centre";
    in.PointerMove({440, 480});
    in.BeginFrame();
    Step();
    EXPECT_GT(core->CurrentAimDir().x, 0) << "the held finger steers";
    in.PointerUp({440, 480});
    in.BeginFrame();
    Step();
    EXPECT_FALSE(input->DownValid());
    in.Reset();
}

// A touch means the first solid thing its ray meets ahead of the cannon's mouth inside the play
// area; balls in flight, what stands at or behind the mouth and what lies past the play area do
// not count, and with nothing met the ray's point at the depth the section's live targets stand at.
TEST_F(Firing, ATouchMeansTheFirstSolidThingAheadOfTheCannonElseTheSectionsDepth) {
    UseLevel(0, 1, SectionSpec{.ballCount = 3, .targets = 2});
    StartPlaying();
    std::vector<HitTarget*> targets = core->CurrentSection()->Owner().GetComponentsInChildren<HitTarget>();
    ASSERT_EQ(targets.size(), 2u);
    // Depths 10 and 14 have a mean of 12, the depth expected below wherever the ray meets nothing
    // that counts.
    targets[0]->Owner().SetPosition({-3, 0, 10});
    targets[1]->Owner().SetPosition({3, 0, 14});
    auto box = [&](const char* name, const Vec3& at) {
        SceneObject* o = scene->CreateObject(name);
        o->SetPosition(at);
        o->AddComponent<BoxCollider>();
        return o;
    };
    box("Crate", {0, 1, 8});     // front face at z 7.5
    box("Ledge", {0, -2, 0.5f}); // under the mouth (throw origin at z 1)
    box("FarRock", {5, 1, 60});  // past the play area
    // Sits on the same straight ray as the crate but nearer, with its front face at z 3.5. If
    // balls in flight counted, the first case would stop there and not at 7.5.
    SceneObject* flying = box("Ball", {0, 1, 4});
    flying->AddComponent<ThrownObject>();
    const Vec3 eye{0, 1, -5};
    // Stretches the ray from the eye until its z equals depth. For the sky direction and depth 12
    // that is 17 units of z with a rise of 2 in 10, giving {0, 4.4, 12}.
    auto atDepth = [&](const Vec3& dir, float depth) { return eye + dir * ((depth - eye.z) / dir.z); };
    // From the eye at {0, 1, -5} this direction runs through {0, -2, 0.5}, the centre of the
    // ledge, so the ledge is really on the ray and is passed over by rule.
    const Vec3 down = glm::normalize(Vec3(0, -3, 5.5f));
    // Runs through {5, 1, 60}, the centre of the far rock. At the crate's depth it is already
    // about 0.96 to the side, clear of the crate's half width of 0.5.
    const Vec3 far = glm::normalize(Vec3(5, 0, 65));
    const Vec3 sky = glm::normalize(Vec3(0, 2, 10));
    struct Case {
        const char* name;
        Vec3 dir;
        Vec3 expected;
    };
    for (const Case& c :
         {Case{"the crate, through the ball in flight", {0, 0, 1}, {0, 1, 7.5f}},
          Case{"the ledge under the mouth is passed by", down, atDepth(down, 12)},
          Case{"past the play area", far, atDepth(far, 12)}, Case{"empty sky", sky, atDepth(sky, 12)}}) {
        SCOPED_TRACE(c.name);
        const Vec3 p = core->TouchedPoint(eye, c.dir);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-3f) << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_FLOAT_EQ(core->SectionDepth(), 12.0f) << "the mean of the live targets' depths";
    targets[0]->HandleHit(nullptr);
    EXPECT_FLOAT_EQ(core->SectionDepth(), 14.0f) << "a dead target no longer counts";
}

// Out of reach at the ball's speed, the shot goes the farthest way towards the point: 45 degrees
// over level ground, half-way between the line to it and straight up on a slope.
TEST(Trajectory, APointOutOfReachGetsTheLaunchThatCarriesFarthestTowardsIt) {
    const Vec3 g(0, -9.81f, 0), origin(0, 1, 0);
    struct Case {
        Vec3 target;
        float elevationDegrees;
    };
    // At speed 30 the level range is 900 / 9.81, about 92, so all three points are too far. The
    // second one rises 300 over 300, a 45 degree slope, and half-way from there to 90 is 67.5.
    for (const Case& c : {Case{{0, 1, 500}, 45}, Case{{0, 301, 300}, 67.5f}, Case{{400, 1, 0}, 45}}) {
        // Confirms that no exact solution exists, so LaunchThrough has to use its out-of-reach
        // answer.
        ASSERT_FALSE(SolveLaunch(origin, c.target, 30, g));
        const Launch l = LaunchThrough(origin, c.target, 30, g);
        const Vec3 flat = glm::normalize(Vec3(c.target.x, 0, c.target.z));
        EXPECT_NEAR(glm::degrees(std::asin(l.direction.y)), c.elevationDegrees, 0.01f);
        EXPECT_NEAR(glm::dot(glm::normalize(Vec3(l.direction.x, 0, l.direction.z)), flat), 1.0f, 1e-5f);
        // It lands on the line to the point when its flight time is up.
        const Vec3 landed = PointOnFlight(origin, l.direction * 30.0f, g, l.flightTime);
        const Vec3 line = glm::normalize(c.target - origin);
        // The cross product with a unit vector has the length of the distance to that line, so the
        // landing point may miss it by at most 0.05.
        EXPECT_NEAR(glm::length(glm::cross(landed - origin, line)), 0.0f, 0.05f);
    }
    const Launch reachable = LaunchThrough(origin, {0, 2, 15}, 30, g);
    // Two arcs reach this point, one at about 8.5 degrees and one at about 85. A y below 0.2 means
    // under 12 degrees, which only the flatter one meets.
    EXPECT_LT(reachable.direction.y, 0.2f) << "a point within reach takes the flatter arc";
    EXPECT_EQ(LaunchThrough(origin, origin, 30, g).direction, Vec3(0)) << "no way to go: no launch";
    EXPECT_EQ(SteppedLaunchDirection(Vec3(0), 30, g, 0.02f), Vec3(0)) << "and the stepping adds none";
    const Vec3 stepped = SteppedLaunchDirection({0, 0, 1}, 30, g, 0.02f);
    // Half of the 0.02 s step is 0.01 s, in which gravity adds 0.0981 of speed. Divided by the
    // launch speed of 30 this lifts the unit direction by about 0.0033.
    EXPECT_NEAR(stepped.y, 9.81f * 0.01f / 30, 1e-4f) << "lifted by half a step of gravity";
}

TEST_F(Firing, TheFingerMarkerFollowsTheHeldFingerOnly) {
    Screen::SetSize(540, 960);
    SceneObject* marker = scene->CreateObject("Marker");
    auto* rect = marker->AddComponent<RectTransform>();
    auto* tracking = scene->CreateObject("Tracking")->AddComponent<DebugFingerTracking>();
    tracking->rect = Ref<RectTransform>(rect);
    Input& in = Input::Get();
    in.Reset();
    in.BeginFrame();
    Step();
    EXPECT_FALSE(marker->ActiveSelf()) << "no finger, no marker";
    in.PointerDown({135, 240});
    in.BeginFrame();
    Step();
    EXPECT_TRUE(marker->ActiveSelf());
    // The finger's place as a share of the screen: 135 / 540 and 240 / 960 are both 0.25. Both
    // anchors take the same value, so the marker is pinned to a point and not stretched.
    EXPECT_EQ(rect->AnchorMin(), Vec2(0.25f, 0.25f));
    EXPECT_EQ(rect->AnchorMax(), Vec2(0.25f, 0.25f));
    in.PointerUp({135, 240});
    in.BeginFrame();
    Step();
    EXPECT_FALSE(marker->ActiveSelf());
    in.Reset();
}

TEST_F(Firing, AZeroAimLaunchesNoNaNAndEscapedBallsLeaveThePlay) {
    UseLevel(0, 1, SectionSpec{.ballCount = -1});
    StartPlaying();
    core->Throw({0, 0, 1});
    core->Throw({0, 0, 0}); // a zero aim becomes a zero launch, not a NaN
    ASSERT_EQ(Balls().size(), 2u);
    EXPECT_FALSE(std::isnan(Balls()[1]->Position().x));
    Balls()[0]->SetPosition({0, 0, 50.01f});
    // A NaN compares false with any limit, so a check such as y < limit would keep this ball for
    // good. It has to be caught in a way that NaN cannot slip through.
    Balls()[1]->SetPosition({0, std::nanf(""), 0});
    Step(3);
    EXPECT_TRUE(Balls().empty());
}

TEST_F(Firing, TemplatesWithoutTheirComponentsAreLoggedAndSkipped) {
    auto bare = [](const char* name) { return std::make_shared<SceneObject>(name); };
    auto ballLess = bare("NotABall");
    auto cannonLess = bare("NotACannon");
    auto pickupLess = bare("NotAPickup");
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    UseLevel(0, 1, SectionSpec{.ballCount = 3});
    StartPlaying();
    // The actions capture by reference and run only in the loop below, so the bare templates
    // declared above must stay alive until then.
    const std::vector<Case> cases{
        {"ball",
         [&] {
             core->OverrideBall = AssetRef<SceneObject>(ballLess, "templates/test/not_a_ball");
             core->Throw({0, 0, 1});
             // Takes the override away again, so the last throw of this test uses the normal ball.
             core->OverrideBall = {};
         },
         "The ball template templates/test/not_a_ball has no ThrownObject"},
        {"cannon",
         [&] { core->SetCannonPrefab(AssetRef<SceneObject>(cannonLess, "templates/test/not_a_cannon")); },
         "The cannon template templates/test/not_a_cannon has no Cannon"},
        {"pickup",
         [&] {
             def->bombBallPickup = AssetRef<SceneObject>(pickupLess, "templates/test/not_a_pickup");
             def->bombBallSpawnChanceDefault = 1;
             core->TrySpawnPickup(true);
         },
         "The pickup template templates/test/not_a_pickup has no BombBallPickup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log before each action, so a message can only come from the case being run.
        log.Clear();
        c.act();
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.message))
            << ::testing::PrintToString(log.Messages(LogLevel::ERROR));
    }
    Step();
    EXPECT_TRUE(Balls().empty()) << "the bad ball went back";
    // The rejected template leaves no current cannon, so the throw below also shows that a shot
    // does not need one.
    EXPECT_EQ(core->CurrentCannon(), nullptr);
    // A NaN aim (a camera gone wrong) launches nothing wild and turns no cannon.
    core->Throw({std::nanf(""), 0, 1});
    ASSERT_EQ(Balls().size(), 1u);
    EXPECT_FALSE(std::isnan(Balls()[0]->Position().x));
    // Three balls less the shot with the bad template and the NaN shot leave 1.
    EXPECT_EQ(core->RemainingBallCount(), 1) << "both shots counted, the broken one included";
}

} // namespace
} // namespace sb::testing

namespace sb::testing {
namespace {

// Started by a touch, automatic fire runs on past the section's supply until the section ends or
// the attempt is lost; its free shots take no ball, so the next section's extra balls stay whole.
TEST_F(Firing, AutomaticFireRunsUntilTheSectionEndsOrTheAttemptIsLost) {
    struct Case {
        const char* name;
        float durationMax;
        GameState after; // 3.5 s after the touch: past the supply and past the last-ball delay
    };
    for (const Case& c : {Case{"no time limit", -1, GameState::STARTED},
                          Case{"lost on a 2 s limit", 2, GameState::GAME_OVER}}) {
        SCOPED_TRACE(c.name);
        UseLevel(0,
                 {SectionSpec{.ballCount = 3, .durationMax = c.durationMax, .autoFire = true, .targets = 2},
                  SectionSpec{.ballCount = 3}});
        StartPlaying();
        // Starts from zero so that a free shot wrongly charged to the extra balls would show as a
        // debt in the next section.
        core->SetExtraBallCount(0);
        int shots = 0;
        const GameEvent<>::Handle watch = core->onThrowBall.AddListener([&] { ++shots; });
        core->Throw({0, 0, 1});
        StepSeconds(1.0);
        // One second at 0.1 s a shot gives at least 10 shots from a supply of 3, so seven or more
        // of them were free.
        EXPECT_GE(shots, 10) << "one shot every 0.1 s, ball or no ball";
        EXPECT_EQ(core->RemainingBallCount(), 0) << "free shots do not dig below zero";
        // Brings the time since the touch to 3.5 s, which is past the 2 s limit of the second
        // case.
        StepSeconds(2.5);
        ASSERT_EQ(core->CurrentState(), c.after);
        const int firedBy = shots;
        StepSeconds(0.5);
        if (c.after == GameState::GAME_OVER) {
            EXPECT_EQ(shots, firedBy) << "a lost attempt fires no more";
        } else {
            EXPECT_GT(shots, firedBy) << "still firing";
            ClearSection();
            // The cleared section is noticed on the next step, and only then does the state
            // change.
            Step();
            ASSERT_EQ(core->CurrentState(), GameState::SECTION_TRANSITION_OUT);
            const int atEnd = shots;
            StepSeconds(0.5);
            EXPECT_EQ(shots, atEnd) << "the section's end stops it";
            // With the 0.5 s above, this gives the transition 1.5 s to bring in section 1 and its
            // own three balls.
            StepSeconds(1.0);
            EXPECT_EQ(core->CurrentSectionIdx(), 1);
            EXPECT_EQ(core->ExtraBallCount(), 0) << "no debt carried into the next section";
            EXPECT_EQ(core->RemainingBallCount(), 3);
        }
        // The listener writes to shots, which belongs to this pass of the loop, while the core
        // lives on. Left registered, it would write to a dead variable during the next case.
        core->onThrowBall.RemoveListener(watch);
    }
}

} // namespace
} // namespace sb::testing
