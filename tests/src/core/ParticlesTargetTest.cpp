/*
 * Places particles by hand in a silent particle system and steps one frame at a time to measure
 * how far the pull moves each.
 */
#include "src/core/ParticlesTarget.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/SceneFixture.h"

namespace sb::testing {
namespace {

class ParticlesTargetTest : public SceneFixture {};

TEST_F(ParticlesTargetTest, PullsOnlyAgeingParticlesAndLandsThemOnTheTarget) {
    SceneObject* o = scene->CreateObject("Coins");
    // Kept inactive while the fields are set, so nothing starts with default values.
    o->SetActive(false);
    auto* system = o->AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->maxParticles = 8;
    system->gravityModifier = 0;
    auto* pull = o->AddComponent<ParticlesTarget>();
    pull->target = {0, 0, 0};
    // Equal bounds leave no spread: the pull is exactly 6 / 60 = 0.1 units a frame.
    pull->speedMin = 6;
    pull->speedMax = 6;
    pull->moveLifeTime = 1;
    o->SetActive(true);
    Step(1);

    std::vector<Particle> ps(3);
    ps[0].position = {10, 0, 0}; // ageing, far: pulled
    ps[0].remainingLifetime = 0.5f;
    ps[0].startLifetime = 5;
    ps[1].position = {0, 10, 0}; // young: left alone
    ps[1].remainingLifetime = 4;
    ps[1].startLifetime = 5;
    ps[2].position = {0, 0, 0.05f}; // already there
    ps[2].remainingLifetime = 0.5f;
    ps[2].startLifetime = 5;
    // With no velocity and no gravity, any movement comes from the pull.
    for (auto& p : ps)
        p.velocity = {0, 0, 0};
    system->SetParticles(ps, 3);
    Step(1);
    const auto& live = system->Particles();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_NEAR(live[0].position.x, 10 - 6.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(live[1].position.y, 10, 1e-3f);
    EXPECT_NEAR(live[2].position.z, 0.05f, 1e-4f);

    // Works on a copy, as live refers to the system's own storage.
    ps = live;
    pull->speedMin = pull->speedMax = 12;
    // The distance is about 0.141 and a step is 12 / 60 = 0.2, so a full step would overshoot by
    // about 0.06.
    ps[0].position = {0.1f, 0, 0.1f}; // closer than one step of 0.2: lands on the target
    system->SetParticles(ps, 3);
    Step(1);
    EXPECT_NEAR(glm::length(system->Particles()[0].position), 0, 1e-4f);
}

} // namespace
} // namespace sb::testing
