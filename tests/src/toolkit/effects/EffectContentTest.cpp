/*
 * Plays the shipped effect templates and checks that they show particles, make a sound and return
 * to their pool. The fixture registers the component types, opens the content folder and puts a
 * pools manager and a spawn spot in the scene; the tests load templates from the database and play
 * them there. One test runs through everything listed under templates/fx, the other follows the
 * explosion's effect on a camera.
 */
#include "engine/anim/AnimTypes.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "src/toolkit/audio/ToolkitAudioTypes.h"
#include "src/toolkit/effects/EffectsTypes.h"
#include "src/toolkit/effects/FX.h"
#include "src/toolkit/pooling/PoolingTypes.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

class EffectContent : public SceneFixture {
protected:
    EffectContent() : db(SB_CONTENT_DIR) {
        // Templates name their components by type, so the types have to be registered before the
        // first load.
        RegisterRenderTypes();
        RegisterPoolingTypes();
        RegisterAudioTypes();
        RegisterAnimTypes();
        RegisterToolkitAudioTypes();
        RegisterToolkitEffectsTypes();
        scene->CreateObject("Pools")->AddComponent<Pooling::PoolsManager>();
        spot = scene->CreateObject("Spot");
    }
    ContentDatabase db;
    SceneObject* spot = nullptr;
};

TEST_F(EffectContent, EveryEffectPlaysItsParticlesAndSoundAndGoesBackToItsPool) {
    const auto effects = db.List("templates/fx");
    // Keeps an empty folder from passing with a loop that never runs.
    ASSERT_GE(effects.size(), 5u);
    for (const std::string& path : effects) {
        std::string error;
        auto effect = db.LoadTemplate(path, error);
        ASSERT_TRUE(effect) << error;
        FX* fx = effect->GetComponent<FX>();
        ASSERT_NE(fx, nullptr) << path;
        EXPECT_TRUE(fx->soundFx.IsSet()) << path << " makes no sound";
        ASSERT_FALSE(fx->particlesArray.empty()) << path;

        FX* played = fx->PlayInstance(spot, nullptr);
        ASSERT_NE(played, nullptr) << path;
        ASSERT_NE(played->SfxInstance(), nullptr) << path;
        EXPECT_TRUE(played->SfxInstance()->audioSource->IsPlaying()) << path;
        Step(12);
        int particles = 0;
        for (const auto& system : played->particlesArray)
            particles += system->ParticleCount();
        EXPECT_GT(particles, 0) << path << " shows nothing";
        // Taken while the copy is live: after four seconds the reference must still hold, with the
        // object inactive, which tells a release from a destruction.
        Ref<SceneObject> copy(&played->Owner());
        StepSeconds(4);
        ASSERT_TRUE(copy) << path << " must be released, not destroyed";
        EXPECT_FALSE(copy->ActiveSelf()) << path << " is still playing after four seconds";
    }
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0u);
}

TEST_F(EffectContent, TheExplosionShakesTheCamera) {
    SceneObject* rig = scene->CreateObject("Rig");
    // The offset sits on the rig, so the camera rests at local zero and a shake shows in its local
    // position.
    rig->SetPosition({0, 5, -10});
    SceneObject* cam = scene->CreateObject("Camera", rig);
    // Inactive while it is wired up, so the components wake with controller and animator already
    // set.
    cam->SetActive(false);
    cam->AddComponent<Camera>();
    auto* shake = cam->AddComponent<Animator>();
    shake->controller = db.LoadRef<AnimatorController>("templates/fx/anim/camera_shake");
    cam->AddComponent<FXCamAnimator>()->animator = Ref<Animator>(shake);
    cam->SetActive(true);
    Step(1);
    FX* explosion = FX::Of(db.LoadRef<SceneObject>("templates/fx/explosion"));
    ASSERT_NE(explosion, nullptr);
    explosion->PlayInstance(spot, nullptr);
    Step(3);
    EXPECT_TRUE(shake->IsInState("Shaking"));
    EXPECT_NE(cam->LocalPosition(), Vec3(0));
    StepSeconds(0.5);
    EXPECT_TRUE(shake->IsInState("Still"));
    EXPECT_NEAR(glm::length(cam->LocalPosition()), 0, 1e-4f) << "the shake settles back";
}

} // namespace
} // namespace sb::testing
