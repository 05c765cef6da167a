/*
 * Plays the effect templates from the shipped content in a small scene and checks what a player
 * would notice: particles, sound and camera shake. The fixture registers the types the templates
 * need and creates the pool manager before any effect is played. One test runs each template in
 * the effects folder through its life, from playing to being switched off for reuse. The other
 * builds a camera with a shake animator and compares how far explosions of growing size move it.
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

#include <algorithm>

namespace sb::testing {
namespace {

class EffectContent : public SceneFixture {
protected:
    EffectContent() : db(SB_CONTENT_DIR) {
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
    // The folder is listed rather than named file by file, so a new effect is covered as soon as
    // it is added; the minimum count keeps an empty listing from passing.
    const auto effects = db.List("templates/fx");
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
        // Particles are counted a few frames in, to give the systems time to emit.
        Step(12);
        int particles = 0;
        for (const auto& system : played->particlesArray)
            particles += system->ParticleCount();
        EXPECT_GT(particles, 0) << path << " shows nothing";
        // Taken while the effect is still playing: after the wait, a reference that still holds
        // but is inactive means released, and an empty one means destroyed.
        Ref<SceneObject> copy(&played->Owner());
        StepSeconds(4);
        ASSERT_TRUE(copy) << path << " must be released, not destroyed";
        EXPECT_FALSE(copy->ActiveSelf()) << path << " is still playing after four seconds";
    }
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0u);
}

TEST_F(EffectContent, TheExplosionShakesTheCameraAsHardAsItIsBig) {
    // The camera hangs under a rig that carries the position, so its own local position rests at
    // zero and its length is exactly the sway.
    SceneObject* rig = scene->CreateObject("Rig");
    rig->SetPosition({0, 5, -10});
    SceneObject* cam = scene->CreateObject("Camera", rig);
    // Kept inactive until the controller and animator are assigned, so the components don't wake
    // half wired.
    cam->SetActive(false);
    cam->AddComponent<Camera>();
    auto* shake = cam->AddComponent<Animator>();
    shake->controller = db.LoadRef<AnimatorController>("templates/fx/anim/camera_shake");
    auto* camShake = cam->AddComponent<FXCamAnimator>();
    camShake->animator = Ref<Animator>(shake);
    cam->SetActive(true);
    Step(1);
    // The largest sway over the shake of an explosion played at a size.
    const auto peak = [&](const std::string& path, float size) {
        FX* explosion = FX::Of(db.LoadRef<SceneObject>(path));
        EXPECT_NE(explosion, nullptr) << path;
        if (!explosion)
            return 0.0f;
        explosion->PlayInstance(spot, nullptr)->SetSize(size);
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            Step(1);
            most = std::max(most, glm::length(cam->LocalPosition()));
        }
        // Each measurement must end at rest, or what remains of one shake would add to the next
        // peak.
        EXPECT_NEAR(glm::length(cam->LocalPosition()), 0, 1e-4f) << path << ": the shake settles back";
        return most;
    };
    const float ball = peak("templates/fx/explosion", 1);
    const float bomb = peak("templates/fx/explosion", 1.5f);
    // Half as big again has to shake over a fifth harder, so a fixed shake that ignores size
    // fails.
    const float boss = peak("templates/fx/explosion_big", 7.0f / 3);
    EXPECT_GT(ball, 0.05f);
    EXPECT_GT(bomb, ball * 1.2f) << "a wider blast shakes harder";
    EXPECT_GT(boss, bomb);
    EXPECT_LE(boss, camShake->maxShakeAmplitude + 1e-4f);
    EXPECT_TRUE(shake->IsInState("Still")) << "blasts no longer use the fixed shakes";
}

} // namespace
} // namespace sb::testing
