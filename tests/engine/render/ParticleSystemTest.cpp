/*
 * Runs particle systems in a small scene, frame by frame, and counts or inspects the particles
 * that come out. Make builds a system with predictable settings, Run moves the scene on by
 * sixtieths of a second, and the expected counts follow from rate times time. The systems of one
 * test share its scene, so Run advances them together. The parameterised tests add tables for
 * rates, bursts and shapes on the same fixture. Settings go in through Make's callback, which runs
 * before the system joins its object.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/assets/Json.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace sb {
namespace {

// Sixty frames make one second, so the frame counts below read as time: Run(30) is half a second.
constexpr double Frame = 1.0 / 60.0;

class ParticleSystemTest : public testing::Test {
protected:
    // Adds a system to a new object and returns a pointer the object owns. A lifetime of 100 s
    // outlasts the runs here, so unless a test shortens it the particle count equals the number
    // emitted. The fixed seed makes runs repeatable. The setup comes after these defaults, so it
    // can override them, and before AddComponent, so that settings such as playOnAwake are in
    // place when the component starts.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup = {}) {
        SceneObject* o = scene.CreateObject("Fx");
        auto ps = std::make_unique<ParticleSystem>();
        ps->startLifetime = {100, 100};
        ps->autoRandomSeed = false;
        ps->randomSeed = 1234;
        if (setup)
            setup(*ps);
        return static_cast<ParticleSystem*>(o->AddComponent(std::move(ps)));
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.Frame(Frame);
    }
    // Declared before the scene, which holds its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the scene.
    ManualClock clock;
    Scene scene{&clock};
};

// Emission rate per second, frames to run and the particles expected. 25 a second over 30 frames
// is 12.5, and the half particle is not yet out, hence 12; 60 a second gives one in a single
// frame.
struct RateCase {
    float rate;
    int frames;
    int expected;
};

class EmissionRateTest : public ParticleSystemTest, public testing::WithParamInterface<RateCase> {};

TEST_P(EmissionRateTest, EmitsTheRateTimesTheElapsedTime) {
    // The lambda captures nothing and can still call GetParam, which is static.
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = GetParam().rate; });
    Run(GetParam().frames);
    EXPECT_EQ(ps->ParticleCount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, EmissionRateTest,
                         testing::Values(RateCase{10, 60, 10}, RateCase{10, 120, 20}, RateCase{25, 30, 12},
                                         RateCase{60, 1, 1}, RateCase{0, 120, 0}, RateCase{3, 600, 30}));

TEST_F(ParticleSystemTest, SizesFollowTheObjectsLargestScaleOnlyWhenAsked) {
    ParticleSystem* fixed = Make();
    ParticleSystem* following = Make([](ParticleSystem& p) { p.sizeFollowsScale = true; });
    SceneObject* parent = scene.CreateObject("Blast");
    parent->SetLocalScale({2, 3, -1.5f});
    fixed->Owner().SetParent(parent, false);
    following->Owner().SetParent(parent, false);
    // Scales multiply down the chain: the axes come to 2, 3 and -3, so the size scale is 3. The
    // negative axis must count by its magnitude.
    following->Owner().SetLocalScale({1, 1, 2});
    EXPECT_FLOAT_EQ(fixed->SizeScale(), 1.0f);
    EXPECT_FLOAT_EQ(following->SizeScale(), 3.0f) << "the largest axis, sign aside";
}

TEST_F(ParticleSystemTest, LoopingCarriesEmissionAcrossTheEndOfTheLoop) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.duration = 0.5f;
        p.rateOverTime = 10;
    });
    // Three seconds are six loops of half a second, each worth 5 particles. Dropping the unspent
    // fraction of a particle whenever the loop wraps would make the total fall short of 30.
    Run(180);
    EXPECT_EQ(ps->ParticleCount(), 30);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 20;
        p.startLifetime = {0.55f, 0.55f};
    });
    Run(120);
    EXPECT_EQ(ps->ParticleCount(), 11); // 20 a second, each living 0.55 s
    for (const Particle& p : ps->Particles()) {
        // A particle whose time has run out must already be gone from the list, not linger there
        // with zero left.
        EXPECT_GT(p.remainingLifetime, 0.0f);
        EXPECT_LE(p.remainingLifetime, 0.55f);
    }
}

// The burst lists its time, count, cycles, interval between cycles and probability. With cycles at
// 0, 0.1 and 0.2 s, 9 frames (0.15 s) see two of them and 15 frames (0.25 s) all three. 130 frames
// are about 2.17 s, so a loop of one second starts three times and gives 3 x 5 = 15.
struct BurstCase {
    ParticleBurst burst;
    int frames;
    int expected;
};

class BurstTest : public ParticleSystemTest, public testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, FiresItsCountAtItsTimes) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        // No steady emission, so the count comes from the burst alone.
        p.rateOverTime = 0;
        p.duration = 1;
        p.bursts = {GetParam().burst};
    });
    Run(GetParam().frames);
    EXPECT_EQ(ps->ParticleCount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Bursts, BurstTest,
                         testing::Values(BurstCase{{0, 30, 1, 0.01f, 1}, 1, 30},    // at once
                                         BurstCase{{0.5f, 30, 1, 0.01f, 1}, 29, 0}, // not yet
                                         BurstCase{{0.5f, 30, 1, 0.01f, 1}, 31, 30},
                                         BurstCase{{0, 5, 3, 0.1f, 1}, 15, 15}, // three cycles by 0.25 s
                                         BurstCase{{0, 5, 3, 0.1f, 1}, 9, 10},
                                         BurstCase{{0, 5, 1, 0.01f, 1}, 130, 15},  // once per loop
                                         BurstCase{{0, 5, 1, 0.01f, 0}, 130, 0})); // never, by chance

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximum) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 1000;
        p.maxParticles = 50;
        // The burst alone asks for ten times the maximum, and the rate keeps pushing against the
        // limit afterwards.
        p.bursts = {{0, 500, 1, 0.01f, 1}};
    });
    Run(30);
    EXPECT_EQ(ps->ParticleCount(), 50);
    std::vector<Particle> many(80);
    // Writing particles back is held to the same maximum: of 80 given, 50 are kept.
    ps->SetParticles(many, 80);
    EXPECT_EQ(ps->ParticleCount(), 50);
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheObjectsMovement) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.rateOverDistance = 2;
        p.simulationSpace = SimulationSpace::WORLD;
    });
    Run(5);
    EXPECT_EQ(ps->ParticleCount(), 0); // standing still
    for (int i = 0; i < 50; ++i) {
        // The object moves before the frame, so the frame finds the distance covered since the
        // last one and emits for it.
        ps->Owner().Translate({0.1f, 0, 0});
        scene.Frame(Frame);
    }
    EXPECT_EQ(ps->ParticleCount(), 10); // 5 units at 2 a unit
}

TEST_F(ParticleSystemTest, StoppingEndsEmissionAndLetsParticlesLiveOut) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 10;
        p.startLifetime = {1, 1};
    });
    Run(30);
    const int live = ps->ParticleCount();
    // Half a second at 10 a second gives 5, the last born no later than 0.5 s and living one
    // second each.
    ASSERT_EQ(live, 5);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Run(30);
    // One second after the start the stopped system still has particles, as the first was born
    // after the start; after one more second the last has died too, at about 1.5 s.
    EXPECT_LE(ps->ParticleCount(), live);
    EXPECT_GT(ps->ParticleCount(), 0);
    Run(60);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Run(60);
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, StopAndClearAndClearEmptyTheSystem) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 30; });
    Run(30);
    ASSERT_GT(ps->ParticleCount(), 0);
    // Clear drops the particles but leaves the system playing, so it fills again in the next run;
    // the stop with clearing below must stay empty.
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    Run(30);
    ps->Stop(ParticleStopBehavior::STOP_EMITTING_AND_CLEAR);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Run(30);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

// Switching emission off (or its rates to zero) keeps the particles already out.
TEST_F(ParticleSystemTest, ZeroRatesStopNewParticlesOnly) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 10; });
    Run(60);
    ps->SetRateOverTime(0);
    ps->SetRateOverDistance(0);
    Run(60);
    EXPECT_EQ(ps->ParticleCount(), 10);
    // The rate is put back so that the disabled emission is the one thing holding new particles
    // back. The system then counts as playing but not as emitting.
    ps->SetRateOverTime(10);
    ps->SetEmissionEnabled(false);
    Run(60);
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsOnceItsParticlesAreGone) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.rateOverTime = 20;
        p.startLifetime = {0.25f, 0.25f};
    });
    // 20 frames are 0.33 s, within the duration of 0.5 s. After 60 frames, one second, the last
    // particle is gone as well: it was born by 0.5 s and lived 0.25 s.
    Run(20);
    EXPECT_TRUE(ps->IsPlaying());
    Run(40);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, AStartDelayHoldsEmissionBack) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startDelay = 0.5f;
        p.rateOverTime = 10;
    });
    // 29 frames end at 0.483 s, just short of the delay. After 120 frames, two seconds, 1.5 s of
    // emission have passed: 15 particles.
    Run(29);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Run(91);
    EXPECT_EQ(ps->ParticleCount(), 15);
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsTheSameParticles) {
    auto setup = [](ParticleSystem& p) {
        p.rateOverTime = 20;
        p.startSpeed = {1, 5};
        p.startSize = {0.1f, 1};
        p.shape = ParticleShape::SPHERE;
    };
    ParticleSystem* a = Make(setup);
    ParticleSystem* b = Make(setup);
    Run(60);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    // Each particle needs a seed of its own within a system, though the two systems match particle
    // by particle; a set as large as the count shows there were no repeats.
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[i].randomSeed, b->Particles()[i].randomSeed);
        EXPECT_EQ(a->Particles()[i].startSize, b->Particles()[i].startSize);
        seeds.insert(a->Particles()[i].randomSeed);
    }
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(a->ParticleCount()));
}

TEST_F(ParticleSystemTest, StartValuesStayInsideTheirRanges) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        // Make's fixed seed is switched off, as the ranges have to hold for whatever is drawn.
        p.autoRandomSeed = true;
        p.rateOverTime = 200;
        p.startLifetime = {50, 60};
        p.startSpeed = {2, 3};
        p.startSize = {0.5f, 0.75f};
        p.startColorMin = {1, 0, 0, 1};
        p.startColorMax = {1, 1, 0, 1};
    });
    Run(30);
    ASSERT_GT(ps->ParticleCount(), 50);
    for (const Particle& p : ps->Particles()) {
        EXPECT_GE(p.startLifetime, 50.0f);
        EXPECT_LE(p.startLifetime, 60.0f);
        // The tolerance covers the rounding in the length of a direction scaled by the speed.
        EXPECT_GE(glm::length(p.velocity), 2.0f - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), 3.0f + 1e-4f);
        EXPECT_GE(p.startSize, 0.5f);
        EXPECT_LE(p.startSize, 0.75f);
        EXPECT_EQ(p.startColor.r, 1.0f);
        EXPECT_GE(p.startColor.g, 0.0f);
        EXPECT_LE(p.startColor.g, 1.0f);
    }
}

struct ShapeCase {
    ParticleShape shape;
    float angle;
    float radius;
};

class ShapeTest : public ParticleSystemTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, EmitsFromAndAlongTheShape) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.startSpeed = {1, 1};
        p.shape = GetParam().shape;
        p.shapeAngle = GetParam().angle;
        p.shapeRadius = GetParam().radius;
    });
    // Emitted directly with no frame run after it, so positions and velocities are still the
    // starting ones.
    ps->Emit(200);
    ASSERT_EQ(ps->ParticleCount(), 200);
    for (const Particle& p : ps->Particles()) {
        if (GetParam().shape == ParticleShape::SPHERE) {
            EXPECT_LE(glm::length(p.position), GetParam().radius + 1e-4f);
            // Close to the centre the position gives no dependable direction, and normalising a
            // zero vector would give NaN.
            if (glm::length(p.position) > 1e-3f) {
                EXPECT_GT(glm::dot(glm::normalize(p.position), p.velocity), 0.999f);
            }
        } else {
            // The cone starts from a disc at z = 0 and opens around the z axis.
            EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
            EXPECT_LE(glm::length(Vec2(p.position)), GetParam().radius + 1e-4f);
            // The speed is 1, so the velocity's z is the cosine of the angle. Rounding can push it
            // slightly past 1, where acos returns NaN, hence the clamp.
            const float angle = std::acos(math::Clamp(p.velocity.z, -1, 1)) * math::Rad2Deg;
            EXPECT_LE(angle, GetParam().angle + 1e-2f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         testing::Values(ShapeCase{ParticleShape::CONE, 25, 1},
                                         ShapeCase{ParticleShape::CONE, 0, 0},
                                         ShapeCase{ParticleShape::CONE, 60, 0},
                                         ShapeCase{ParticleShape::SPHERE, 0, 2}));

TEST_F(ParticleSystemTest, WorldParticlesStayBehindWhenTheObjectMovesLocalOnesFollow) {
    auto setup = [](SimulationSpace space) {
        return [space](ParticleSystem& p) {
            p.rateOverTime = 0;
            p.startSpeed = {0, 0};
            p.shape = ParticleShape::NONE;
            p.simulationSpace = space;
        };
    };
    ParticleSystem* local = Make(setup(SimulationSpace::LOCAL));
    ParticleSystem* world = Make(setup(SimulationSpace::WORLD));
    for (ParticleSystem* ps : {local, world}) {
        ps->Owner().SetPosition({1, 0, 0});
        ps->Emit(1);
        ps->Owner().SetPosition({5, 0, 0});
    }
    // Both particles were emitted at x = 1 before the object moved to 5. The local one is stored
    // relative to the object and moves along; the world one keeps its place.
    EXPECT_EQ(local->ToWorld(local->Particles()[0].position), Vec3(5, 0, 0));
    EXPECT_EQ(world->ToWorld(world->Particles()[0].position), Vec3(1, 0, 0));
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.startSpeed = {0, 0};
        p.gravityModifier = 1;
        p.simulationSpace = SimulationSpace::WORLD;
    });
    Run(1);
    ps->Emit(1);
    Run(60);
    // One second under gravity gives 9.81 m/s downward. The fall is about 4.9 m, and the looser
    // bound on it leaves room for the error of stepping by frames.
    EXPECT_NEAR(ps->Particles()[0].velocity.y, -9.81f, 1e-3f);
    EXPECT_LT(ps->Particles()[0].position.y, -4.0f);
}

// Particle attractors read the live particles, move them and write them back.
TEST_F(ParticleSystemTest, LiveParticlesCanBeReadAndWrittenBack) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 10; });
    Run(60);
    std::vector<Particle> buffer;
    // The buffer starts empty, so GetParticles has to enlarge it before the ten entries below can
    // be written.
    const int n = ps->GetParticles(buffer);
    ASSERT_EQ(n, 10);
    for (int i = 0; i < n; ++i)
        buffer[static_cast<std::size_t>(i)].position = {static_cast<float>(i), 7, 0};
    // The count rules, not the buffer's size: the last two of the ten are dropped.
    ps->SetParticles(buffer, n - 2);
    ASSERT_EQ(ps->ParticleCount(), 8);
    EXPECT_EQ(ps->Particles()[3].position, Vec3(3, 7, 0));
    EXPECT_EQ(ps->Particles()[3].randomSeed, buffer[3].randomSeed);
    // A buffer larger than needed keeps its size, so callers must go by the returned count; the
    // entries past it are not live particles.
    std::vector<Particle> big(100);
    EXPECT_EQ(ps->GetParticles(big), 8);
    EXPECT_EQ(big.size(), 100u);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 10; });
    Run(60);
    ps->Owner().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Owner().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    // Five after half a second, not fifteen: the system starts again from nothing rather than
    // resuming with its old particles.
    Run(30);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

// Scripts dump a system's state along with its fields.
TEST_F(ParticleSystemTest, DumpsShowTheLiveState) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 10;
        p.shape = ParticleShape::SPHERE;
    });
    Run(60);
    // The flag asks for the live state on top of the fields; without it the particle count is left
    // out of the dump. Enum fields appear by name.
    const Json dump = DumpFields(*ps, true);
    EXPECT_EQ(dump["particleCount"], 10);
    EXPECT_EQ(dump["playing"], true);
    EXPECT_EQ(dump["rateOverTime"], 10.0);
    EXPECT_EQ(dump["shape"], "SPHERE");
    EXPECT_FALSE(DumpFields(*ps, false).contains("particleCount"));
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 10;
    });
    // A second passes without Play first, so time spent waiting must not be made up for: the
    // second run gives 10 particles, not 20.
    Run(60);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    Run(60);
    EXPECT_EQ(ps->ParticleCount(), 10);
}

} // namespace
} // namespace sb
