/*
 * Checks how sound replacements chosen in the capture mode reach played effects, and how the
 * definition behind that mode loads from JSON. The fixture builds a pool manager, an app
 * controller that leads to the meta definition, a capture controller and two effect templates. A
 * test makes the mode available, sets an override on a template, plays it through the controller
 * or the world effect player, and reads back which sound was started. Overrides belong to the
 * template, while the sound is read from the played copy.
 */
#include "src/capture/CreativeAppController.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"
#include "src/capture/CaptureTypes.h"
#include "src/core/WorldFx.h"
#include "src/meta/AppController.h"
#include "src/toolkit/pooling/PooledObject.h"
#include "src/toolkit/pooling/PoolsManager.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sb::testing {
namespace {

// A short clip of 400 equal samples. The name is what matters: SoundOf later reports it with the
// prefix SFX_, which tells an authored sound from a replacement.
AssetRef<AudioClip> Clip(const char* name) {
    return AssetRef<AudioClip>(AudioClip::Create(name, 1, 1000, std::vector<float>(400, 0.5f)),
                               std::string("audio/") + name);
}

// Starts with the chain from capture controller to app to meta definition in place, but without a
// creativeAppDef, so the mode is unavailable until MakeAvailable is called.
class CaptureTest : public SceneFixture {
protected:
    CaptureTest() {
        scene->CreateObject("Pools")->AddComponent<Pooling::PoolsManager>();
        // The app controller only carries the meta definition here; nothing of it runs.
        SceneObject* appObject = scene->CreateObject("App");
        // Switched off before the component is added, so the controller is at no time attached to
        // an active object.
        appObject->SetActive(false);
        app = appObject->AddComponent<AppController>();
        // The reference shares the fixture's meta object, which is why a definition added later by
        // MakeAvailable is seen through the app.
        app->metaDef = AssetRef<MetaDef>(meta, "defs/meta");
        capture = scene->CreateObject("Capture")->AddComponent<CreativeAppController>();
        capture->app = Ref<AppController>(app);
        hit = MakeEffect("Hit", Clip("thud"));
        silent = MakeEffect("Puff", {});
        target = scene->CreateObject("Target");
    }

    // Builds a template outside the scene and returns a plain pointer to its FX. An empty sound
    // gives an effect that is authored silent.
    FX* MakeEffect(const char* name, AssetRef<AudioClip> sound) {
        auto t = std::make_shared<SceneObject>(name);
        t->AddComponent<Pooling::PooledObject>();
        FX* fx = t->AddComponent<FX>();
        fx->soundFx.clip = std::move(sound);
        // The vector owns the template. Without it the object would go when t leaves scope, and
        // the returned pointer would dangle. The order counts too: hit is made first, so
        // templates[0] is its object.
        templates.push_back(t);
        return fx;
    }
    // An empty definition is enough: Available looks for its presence, not for entries in its
    // lists.
    void MakeAvailable() {
        meta->creativeAppDef = AssetRef<CreativeAppDef>(std::make_shared<CreativeAppDef>(), "defs/creative");
    }
    // Reads the name of the object that carries the started sound. A null effect and an effect
    // without a sound both give "(silence)", so a test that cares about the difference must check
    // the pointer first.
    static std::string SoundOf(const FX* played) {
        return played && played->SfxInstance() ? played->SfxInstance()->Owner().Name() : "(silence)";
    }

    std::vector<std::shared_ptr<SceneObject>> templates;
    std::shared_ptr<MetaDef> meta = std::make_shared<MetaDef>();
    AppController* app = nullptr;
    CreativeAppController* capture = nullptr;
    FX* hit = nullptr;
    FX* silent = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(CaptureTest, WithoutACaptureDefinitionEveryEffectPlaysAsAuthored) {
    EXPECT_FALSE(capture->Available());
    // The links are cut from the far end inwards, first the meta definition and then the app, and
    // the controller has to answer false at both stages instead of following an empty reference.
    app->metaDef = {};
    EXPECT_FALSE(capture->Available()) << "nor without a meta definition";
    capture->app = {};
    EXPECT_FALSE(capture->Available()) << "nor without an app controller";
    EXPECT_EQ(capture->Def(), nullptr);
    // The override is set while the mode is unavailable, so the play below must still give the
    // authored thud.
    capture->SetSfxOverride(hit, Clip("boing"));
    EXPECT_EQ(SoundOf(capture->TryPlayReplacedFx(hit, target, nullptr)), "SFX_thud");
    EXPECT_EQ(capture->TryPlayReplacedFx(nullptr, target, nullptr), nullptr);
}

TEST_F(CaptureTest, AReplacementIsHeardOnEveryPlayOfItsTemplateUntilItIsRemoved) {
    MakeAvailable();
    ASSERT_TRUE(capture->Available());
    capture->SetSfxOverride(hit, Clip("boing"));
    capture->SetSfxOverride(hit, Clip("zap")); // replaces the earlier one
    FX* first = capture->TryPlayReplacedFx(hit, target, nullptr);
    EXPECT_EQ(SoundOf(first), "SFX_zap");
    EXPECT_EQ(hit->soundFx.clip->Name(), "thud") << "the authored template is never changed";
    EXPECT_EQ(first->Owner().Name(), "Hit_0") << "played from the template's own pool";
    // Handing the copy back lets the next play pick it up again, which the pointer comparison
    // shows. The override must then apply to a reused copy just as to a fresh one.
    Pooling::PoolsManager::ReleaseObject(&first->Owner());
    EXPECT_EQ(CreativeAppController::PlayFx(hit, target, nullptr), first) << "and its copies are reused";
    EXPECT_EQ(SoundOf(first), "SFX_zap");
    Pooling::PoolsManager::ReleaseObject(&first->Owner());
    // The world's effects reach the replacement without the world knowing the capture mode.
    EXPECT_EQ(SoundOf(PlayWorldFx(AssetRef<SceneObject>(templates[0], "fx/hit"), target, nullptr)),
              "SFX_zap");

    // An empty clip removes the override instead of muting the effect: the next play is back to
    // the authored thud.
    capture->SetSfxOverride(hit, {});
    EXPECT_EQ(capture->SfxOverride(hit), nullptr);
    EXPECT_EQ(SoundOf(capture->TryPlayReplacedFx(hit, target, nullptr)), "SFX_thud");
}

TEST_F(CaptureTest, AnEffectWithoutASoundGainsNone) {
    MakeAvailable();
    capture->SetSfxOverride(silent, Clip("boing"));
    FX* played = capture->TryPlayReplacedFx(silent, target, nullptr);
    // Needed before SoundOf, which would also say "(silence)" for an effect that was not played at
    // all.
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(SoundOf(played), "(silence)");
}

TEST_F(CaptureTest, WithoutAControllerTheWorldStillPlaysItsEffects) {
    // Destroying the owner clears the static instance. The static PlayFx and the world player must
    // then fall back to the authored sound.
    scene->DestroyImmediate(&capture->Owner());
    EXPECT_EQ(CreativeAppController::Instance(), nullptr);
    EXPECT_EQ(SoundOf(CreativeAppController::PlayFx(hit, target, nullptr)), "SFX_thud");
    EXPECT_EQ(SoundOf(WorldFxPlayer::Play(hit, target, nullptr)), "SFX_thud");
}

TEST_F(CaptureTest, ASecondControllerDoesNotTakeTheWorldsEffects) {
    MakeAvailable();
    capture->SetSfxOverride(hit, Clip("zap"));
    // The newcomer has no override of its own, so hearing zap below shows that the first
    // controller is still the one asked.
    scene->CreateObject("Capture2")->AddComponent<CreativeAppController>();
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "There is more than one instance of type CreativeAppController"));
    EXPECT_EQ(SoundOf(WorldFxPlayer::Play(hit, target, nullptr)), "SFX_zap")
        << "the first one still plays them";
}

TEST(CreativeAppDef, LoadsItsListsAndForcedLooks) {
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterCaptureTypes();
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's files.
    const fs::path root = fs::temp_directory_path() / ("sb-capture-" + std::to_string(::getpid()));
    fs::create_directories(root / "defs");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the database reads the file.
    std::ofstream(root / "defs/creative.json") << R"({"type": "CreativeAppDef",
        "ballSkins": [{"name": "Gold", "ballsColor": "#FFD700"}],
        "targetsSkins": [{"name": "Sunset", "colorGradient": {"colorKeys": [
            {"color": "#FF0000", "time": 0}, {"color": "#0000FF", "time": 1}]}}],
        "sfxList": [], "ballsPrefabs": [], "creativesSection": []})";
    ContentDatabase db(root);
    auto def = db.Load<CreativeAppDef>("defs/creative");
    // Removed before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the folder behind.
    fs::remove_all(root);
    ASSERT_TRUE(def);
    ASSERT_EQ(def->ballSkins.size(), 1u);
    EXPECT_EQ(def->ballSkins[0].name, "Gold");
    // The green byte of #FFD700 is D7, which is 215, scaled to the range 0 to 1.
    EXPECT_FLOAT_EQ(def->ballSkins[0].ballsColor.g, 215.0f / 255.0f);
    ASSERT_EQ(def->targetsSkins.size(), 1u);
    // Halfway between red at 0 and blue at 1, the red channel has dropped from 1 to 0.5.
    EXPECT_FLOAT_EQ(def->targetsSkins[0].colorGradient.Evaluate(0.5f).r, 0.5f);
}

} // namespace
} // namespace sb::testing
