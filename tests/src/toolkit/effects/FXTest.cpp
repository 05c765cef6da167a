/*
 * Exercises the playing of effects from a template that lives outside the scene: PlayInstance
 * makes or reuses a copy, places it, and starts its particles, animator and sound. The fixture
 * builds that template, a pools manager and a target under a moved parent, and the tests then read
 * back both the copy and the template to see which of the two changed. The camera tests add an
 * FXCamAnimator next to a Camera and step the scene, because sway and hit stop run over time.
 * Settings are mostly changed on the template before a play, whereas size is set on the copy after
 * it.
 */
#include "src/toolkit/effects/FX.h"
#include "engine/render/Camera.h"
#include "src/toolkit/pooling/PooledObject.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

namespace sb::testing {
namespace {

// Builds the smallest controller that can hold a trigger. Its single state has no transition, so
// nothing in it uses the trigger up and a test can still read it after the play. OnLoaded is
// called by hand because the controller is made in code instead of being loaded from content.
std::shared_ptr<AnimatorController> TriggerController(const char* trigger) {
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerParameter p;
    p.name = trigger;
    c->parameters.push_back(p);
    AnimatorState idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    std::string error;
    EXPECT_TRUE(c->OnLoaded(error)) << error;
    return c;
}

// The name given here ends up in the name of the sound's object, as in "SFX_bang", which is how
// the tests tell which clip was played.
AssetRef<AudioClip> Clip(const char* name) {
    return AssetRef<AudioClip>(AudioClip::Create(name, 1, 1000, std::vector<float>(500, 0.5f)),
                               std::string("audio/") + name);
}

class FXTest : public SceneFixture {
protected:
    // The template is never put in the scene; the shared pointer keeps it alive, and fx is a plain
    // pointer into it, valid only as long as effect is.
    FXTest() {
        scene->CreateObject("Pools")->AddComponent<Pooling::PoolsManager>();
        // The effect template: particles on a child, an animator, a sound.
        effect = std::make_shared<SceneObject>("Flash");
        effect->AddComponent<Pooling::PooledObject>();
        fx = effect->AddComponent<FX>();
        auto* sparks =
            effect->AttachChild(std::make_unique<SceneObject>("Sparks"))->AddComponent<ParticleSystem>();
        // Off, so that a playing system can only be the result of PlayInstance.
        sparks->playOnAwake = false;
        auto* animator = effect->AddComponent<Animator>();
        animator->controller = AssetRef<AnimatorController>(TriggerController("Play"), "anim/flash");
        fx->particles = Ref<ParticleSystem>(sparks);
        fx->animator = Ref<Animator>(animator);
        fx->soundFx.clip = Clip("bang");

        // World is raised by one and not rotated, so the target's local (3, 0, 2) is (3, 1, 2) in
        // the scene. Local and scene positions therefore differ, and mixing them up would show.
        world = scene->CreateObject("World");
        world->SetPosition({0, 1, 0});
        target = scene->CreateObject("Target", world);
        target->SetLocalPosition({3, 0, 2});
        target->SetLocalEulerAngles({0, 90, 0});
    }

    std::shared_ptr<SceneObject> effect;
    FX* fx = nullptr;
    SceneObject* world = nullptr;
    SceneObject* target = nullptr;
};

// With no parent given the copy becomes a child of the spawner; with one given it goes under that
// parent but takes the spawner's place and rotation in the scene.
TEST_F(FXTest, PlayingUnderTheSpawnerItselfOrUnderItsParentAtItsPlace) {
    FX* under = fx->PlayInstance(target, nullptr);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->Owner().Parent(), target);
    EXPECT_TRUE(under->Owner().ActiveInHierarchy());
    EXPECT_NEAR(glm::length(under->Owner().Position() - target->Position()), 0, 1e-5f);

    FX* beside = fx->PlayInstance(target, world);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->Owner().Parent(), world);
    EXPECT_NEAR(glm::length(beside->Owner().Position() - Vec3(3, 1, 2)), 0, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(glm::dot(beside->Owner().Rotation(), target->Rotation())), 1, 1e-5f);

    // World held the target and the second copy. The first copy is a child of the target and goes
    // with it, which leaves one child.
    scene->DestroyImmediate(target);
    EXPECT_EQ(world->ChildCount(), 1u) << "an effect placed beside its target outlives it";
}

// The template's particle and animator references point inside its own hierarchy, and the copy's
// must point inside the copy's. Reading both sides shows that playing one leaves the other still.
TEST_F(FXTest, TheCopyPlaysItsParticlesAnimatorAndSoundAndTheTemplateStaysStill) {
    FX* played = fx->PlayInstance(target, nullptr);
    ASSERT_NE(played, nullptr);
    EXPECT_NE(played, fx);
    EXPECT_TRUE(played->particles->IsPlaying());
    EXPECT_FALSE(fx->particles->IsPlaying());
    EXPECT_TRUE(played->animator->GetTrigger("Play"));
    ASSERT_NE(played->SfxInstance(), nullptr);
    EXPECT_EQ(played->SfxInstance()->Owner().Name(), "SFX_bang");
    EXPECT_EQ(played->SfxInstance()->Owner().Parent(), &played->Owner());
    EXPECT_EQ(fx->SfxInstance(), nullptr);

    played->StopParticles();
    EXPECT_FALSE(played->particles->IsPlaying());

    // The sound settings are copied by value and only the local one gets another clip, so the
    // template must still hold "bang" after the play.
    SFX other = fx->soundFx;
    other.clip = Clip("crack");
    FX* replaced = fx->PlayInstance(target, nullptr, other);
    EXPECT_EQ(replaced->SfxInstance()->Owner().Name(), "SFX_crack");
    EXPECT_EQ(fx->soundFx.clip->Name(), "bang") << "the effect itself is left as authored";
}

TEST_F(FXTest, CopiesComeFromThePoolAndGoBackToIt) {
    FX* first = fx->PlayInstance(target, nullptr);
    EXPECT_EQ(first->Owner().Name(), "Flash_0");
    // The release has to come before the second play, since a copy that is still handed out cannot
    // be given again.
    Pooling::PoolsManager::ReleaseObject(&first->Owner());
    FX* again = fx->PlayInstance(world, nullptr);
    EXPECT_EQ(again, first) << "the released copy is reused";
    EXPECT_EQ(again->Owner().Parent(), world);
    EXPECT_TRUE(again->particles->IsPlaying());
}

TEST_F(FXTest, TheCameraShakesOnlyForEffectsThatAskForIt) {
    SceneObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Camera>();
    auto* shakeAnimator = cam->AddComponent<Animator>();
    shakeAnimator->controller = AssetRef<AnimatorController>(TriggerController("Shake"), "anim/shake");
    cam->AddComponent<FXCamAnimator>()->animator = Ref<Animator>(shakeAnimator);

    fx->PlayInstance(target, nullptr);
    EXPECT_FALSE(shakeAnimator->GetTrigger("Shake"));
    // The count covers the log up to this point, so a play without a camera trigger must not even
    // warn.
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0u) << "the camera is never asked for anything";

    fx->cameraTrigger = "Shake";
    fx->PlayInstance(target, nullptr);
    EXPECT_TRUE(shakeAnimator->GetTrigger("Shake"));
}

TEST_F(FXTest, TheCameraSwaysWithTheSizeOfThePlayAndComesBackToItsPlace) {
    SceneObject* rig = scene->CreateObject("Rig");
    SceneObject* cam = scene->CreateObject("Camera", rig);
    cam->AddComponent<Camera>();
    cam->SetLocalPosition({0, 1, 0});
    auto* shake = cam->AddComponent<FXCamAnimator>();
    fx->shakeAmplitude = 0.1f;
    fx->shakeDuration = 0.3f;
    // The largest sway over a play at `size`, and where the camera ends up.
    const auto peak = [&](float size) {
        // The size is set after the play has begun, so the shake must follow a size given before
        // the first step.
        FX* played = fx->PlayInstance(target, nullptr);
        played->SetSize(size);
        float most = 0;
        // Thirty steps have to outlast the 0.3 s shake, because the checks after the loop want the
        // camera back home and the offset at exactly zero.
        for (int i = 0; i < 30; ++i) {
            Step(1);
            most = std::max(most, glm::length(cam->LocalPosition() - Vec3{0, 1, 0}));
        }
        EXPECT_NEAR(glm::length(cam->LocalPosition() - Vec3{0, 1, 0}), 0, 1e-5f) << size;
        EXPECT_EQ(shake->ShakeOffset(), Vec3(0));
        return most;
    };
    // Each call starts from a camera at rest, which the previous call has checked. If sway only
    // grew with size, 50 would give up to 0.1 * 50 = 5, so the last value is the one that meets
    // the cap.
    const float one = peak(1), two = peak(2), huge = peak(50);
    EXPECT_GT(one, 0.03f);
    EXPECT_LE(one, 0.1f + 1e-5f);
    // The peak is sampled once a step and may miss the true top, hence a ratio accepted from 1.6
    // to 2.4.
    EXPECT_NEAR(two / one, 2, 0.4f) << "twice the blast, about twice the sway";
    EXPECT_LE(huge, shake->maxShakeAmplitude + 1e-5f) << "capped";
    EXPECT_GT(huge, two);

    // Something else moving the camera meanwhile (an animated shake, a pose) keeps its place: the
    // sway rides on it and leaves it there.
    fx->PlayInstance(target, nullptr);
    Step(2);
    // Written while the sway is under way: the new place must become the one the camera settles
    // on, not the place it had when the shake began.
    cam->SetLocalPosition({3, 0, 0});
    for (int i = 0; i < 30; ++i)
        Step(1);
    EXPECT_NEAR(glm::length(cam->LocalPosition() - Vec3{3, 0, 0}), 0, 1e-5f);

    fx->shakeAmplitude = 0;
    fx->PlayInstance(target, nullptr);
    Step(1);
    EXPECT_EQ(cam->LocalPosition(), Vec3(3, 0, 0)) << "no shake asked, none given";
}

// Size multiplies the authored scale: 2 * 3 = 6. The reused copy must be back at 2, otherwise the
// next SetSize(3) would build on 6 and give 18.
TEST_F(FXTest, ASizedPlayScalesOnlyScalableEffectsAndTheNextPlayStartsAuthored) {
    effect->SetLocalScale(Vec3(2));
    fx->scalable = true;
    FX* big = fx->PlayInstance(target, world);
    big->SetSize(3);
    EXPECT_EQ(big->Owner().LocalScale(), Vec3(6));
    Pooling::PoolsManager::ReleaseObject(&big->Owner());
    FX* again = fx->PlayInstance(target, world);
    EXPECT_EQ(again, big);
    EXPECT_EQ(again->Owner().LocalScale(), Vec3(2)) << "a reused copy forgets the last size";
    // Zero, negative and NaN sizes must leave the scale alone. NaN is listed apart because
    // comparisons such as size <= 0 are false for it.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        again->SetSize(bad);
        EXPECT_EQ(again->Owner().LocalScale(), Vec3(2)) << bad;
    }
    again->scalable = false;
    again->SetSize(3);
    EXPECT_EQ(again->Owner().LocalScale(), Vec3(2)) << "not scalable: left as authored";
}

TEST_F(FXTest, AHitStopSlowsGameTimeForARealMomentAndGivesThePaceBack) {
    SceneObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Camera>();
    auto* stop = cam->AddComponent<FXCamAnimator>();
    GameTime& time = scene->Time();

    fx->hitStop = 0.1f;
    fx->hitStopTimeScale = 0.25f;
    fx->PlayInstance(target, nullptr);
    // The slowdown is in force as soon as PlayInstance returns, before the scene is stepped.
    EXPECT_TRUE(stop->InHitStop());
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.25f);
    const double gameBefore = time.Time();
    StepSeconds(0.05);
    stop->HitStop(0.02f, 0.5f); // a smaller moment inside a bigger one neither shortens nor changes it
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.25f);
    // Brings the real time since the play to 0.15 s, past the 0.1 s stop.
    StepSeconds(0.1);
    EXPECT_FALSE(stop->InHitStop());
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
    // At a quarter pace for 0.1 s and full pace for 0.05 s, game time moves by about 0.025 + 0.05
    // = 0.075 s, under the 0.1 s bound.
    EXPECT_LT(time.Time() - gameBefore, 0.15 - 0.05) << "game time ran slower during the stop";

    // A pause taken during the stop is the pauser's: the stop's end leaves it be.
    stop->HitStop(0.1f, 0.25f);
    time.SetTimeScale(0);
    // Game time stands still here, yet the 0.1 s stop must run out, so its length is counted in
    // real time.
    StepSeconds(0.2);
    EXPECT_FALSE(stop->InHitStop());
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.0f);
    stop->HitStop(0.1f, 0.25f);
    EXPECT_FALSE(stop->InHitStop()) << "a paused game is not slowed";

    // A camera switched off mid-stop gives the pace back at once.
    time.SetTimeScale(1);
    // One second is never stepped through, so only switching the camera off can end this stop.
    stop->HitStop(1.0f, 0.25f);
    cam->SetActive(false);
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
}

TEST_F(FXTest, NoEffectPlaysNothingAndTheDefaultSpawnerStandsIn) {
    EXPECT_EQ(FX::TryPlayInstance(nullptr, target, nullptr), nullptr);

    SceneObject* live = scene->CreateObject("LiveEffect");
    auto* inScene = live->AddComponent<FX>();
    // PlayNow takes no spawner, so the copy has to land under this one.
    inScene->defaultSpawningCont = Ref<SceneObject>(target);
    inScene->PlayNow();
    ASSERT_EQ(target->ChildCount(), 1u);
    // The live effect has no PooledObject and its copy keeps the bare name, unlike the numbered
    // "Flash_0" of a pooled one.
    EXPECT_EQ(target->Child(0)->Name(), "LiveEffect");

    // Neither a spawner nor a parent is given and fx has no default one, so the copy is still made
    // but stands at the root.
    FX* noSpawner = FX::TryPlayInstance(fx, nullptr, nullptr);
    ASSERT_NE(noSpawner, nullptr);
    EXPECT_EQ(noSpawner->Owner().Parent(), nullptr);
}

} // namespace
} // namespace sb::testing
