/*
 * Checks what playing a sound effect puts into the scene and when it leaves again. The tests fill
 * an SFX with a clip, a template or neither, play it on the shared parent and inspect the
 * SFXInstance that comes back. Stepping the scene then shows the instance going away once nothing
 * plays or its parent turns inactive. The last test covers the pitch arithmetic, first as plain
 * semitone sums and then on a live source.
 */
#include "src/toolkit/audio/SFX.h"
#include "src/toolkit/audio/SFXInstance.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sb::testing {
namespace {

class SFXTest : public SceneFixture {
protected:
    // One sample per millisecond, so 0.25 seconds gives 250 samples.
    static AssetRef<AudioClip> Clip(const char* name, float seconds) {
        auto clip = AudioClip::Create(name, 1, 1000,
                                      std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.5f));
        return AssetRef<AudioClip>(clip, std::string("audio/") + name);
    }
    // A sound template: an SFXInstance and its source, with or without a clip of its own.
    static AssetRef<SceneObject> Template(AssetRef<AudioClip> own, bool withSource = true) {
        auto root = std::make_shared<SceneObject>("Whoosh");
        if (withSource) {
            auto* source = root->AddComponent<AudioSource>();
            source->clip = std::move(own);
        }
        root->AddComponent<SFXInstance>();
        return AssetRef<SceneObject>(root, "templates/whoosh");
    }

    SceneObject* parent = scene->CreateObject("Effect");
};

TEST_F(SFXTest, NothingToPlayPlaysNothing) {
    SFX sfx;
    EXPECT_FALSE(sfx.IsSet());
    EXPECT_EQ(sfx.Play(*parent), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(SFXTest, AClipPlaysOnABareTwoDimensionalObjectThatGoesWhenTheSoundEnds) {
    auto group = std::make_shared<AudioMixerGroup>();
    SFX sfx;
    sfx.clip = Clip("glass", 0.25f);
    sfx.group = AssetRef<AudioMixerGroup>(group, "audio/sfx");
    // Off the origin, so a zero local position below proves the sound sits at its parent.
    parent->SetPosition({5, 0, 0});
    SFXInstance* instance = sfx.Play(*parent);
    ASSERT_NE(instance, nullptr);
    SceneObject& o = instance->Owner();
    EXPECT_EQ(o.Name(), "SFX_glass");
    EXPECT_EQ(o.Parent(), parent);
    EXPECT_EQ(o.LocalPosition(), Vec3(0));
    AudioSource* source = instance->audioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->spatialBlend, 0.0f);
    EXPECT_EQ(source->outputAudioMixerGroup.Get(), group.get());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(instance->autoDestroyOnEnd);

    // Tells whether the object still exists; the plain reference o must not be used once it is
    // gone. The end has to fall after step 14 and by step 16.
    Ref<SceneObject> alive(&o);
    Step(14);
    EXPECT_TRUE(alive);
    Step(2);
    EXPECT_FALSE(alive) << "gone once the quarter second is over";
}

TEST_F(SFXTest, ATemplatePlaysItsOwnClipUnlessTheEffectGivesOne) {
    SFX own;
    own.customPrefab = Template(Clip("whoosh", 1));
    SFXInstance* a = own.Play(*parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner().Name(), "SFX_whoosh");
    EXPECT_TRUE(a->audioSource->IsPlaying());

    // The copy shares its template with own, so a clip written into the template would show in the
    // check on own below.
    SFX replaced = own;
    replaced.clip = Clip("boom", 1);
    SFXInstance* b = replaced.Play(*parent);
    EXPECT_EQ(b->Owner().Name(), "SFX_boom");
    EXPECT_EQ(own.customPrefab->GetComponent<AudioSource>()->clip->Name(), "whoosh")
        << "the template is untouched";

    // A source without a clip still yields an instance, which is gone within two steps.
    SFX silent;
    silent.customPrefab = Template({});
    SFXInstance* c = silent.Play(*parent);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Owner().Name(), "SFX_noclip");
    Ref<SceneObject> gone(&c->Owner());
    Step(2);
    EXPECT_FALSE(gone) << "nothing plays, so it removes itself";
}

TEST_F(SFXTest, InstancesGoWithTheirParentAndAMissingSourceIsReported) {
    SFX sfx;
    // Ten seconds long, so one step cannot end it and only the deactivated parent explains its
    // removal.
    sfx.clip = Clip("long", 10);
    Ref<SceneObject> playing(&sfx.Play(*parent)->Owner());
    Step(1);
    parent->SetActive(false);
    Step(1);
    EXPECT_FALSE(playing) << "an effect released to its pool takes its sound with it";

    parent->SetActive(true);
    SFX broken;
    broken.customPrefab = Template({}, false);
    SFXInstance* instance = broken.Play(*parent);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "SFXInstance on Whoosh has no AudioSource on its object"));
    Ref<SceneObject> orphan(&instance->Owner());
    EXPECT_EQ(orphan->Name(), "SFX_noclip");
    Step(2);
    EXPECT_FALSE(orphan);
}

TEST_F(SFXTest, PitchStepsSumTheScaleRoundItsLength) {
    struct Case {
        const char* what;
        const std::vector<int>& scale;
        int count, semitones;
    };
    const std::vector<int> empty;
    // A count beyond the scale's length starts over from its first step: seven major steps give 12
    // and the first two again add 4, which makes 16. The loop scale sums to -2 in one round, so
    // nine steps give -2 + 4 = 2. A zero count or an empty scale gives 0.
    const Case cases[] = {
        {"major, nine steps", SFXInstance::majorScale, 9, 16},
        {"major, a whole octave", SFXInstance::majorScale, 7, 12},
        {"mirrored, up and back down", SFXInstance::majorScaleMirrored, 14, 0},
        {"loop, an octave up and thirteen down", SFXInstance::majorScaleLoop, 7, -2},
        {"loop, one round and two more", SFXInstance::majorScaleLoop, 9, 2},
        {"test", SFXInstance::test, 10, 0},
        {"none", SFXInstance::majorScale, 0, 0},
        {"an empty scale", empty, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SFXInstance::ScaleSemitones(c.scale, c.count), c.semitones) << c.what;

    SFX sfx;
    sfx.clip = Clip("ding", 1);
    SFXInstance* instance = sfx.Play(*parent);
    instance->RisingPitchShiftingScale(SFXInstance::majorScale, 9);
    EXPECT_FLOAT_EQ(instance->audioSource->pitch, std::pow(1.06f, 16.0f));
    // The pitch is set afresh: going on from the 16 semitones above would leave 1.06 to the power
    // of 14, not of -2.
    instance->RisingPitchShiftingSemiTone(-2);
    EXPECT_FLOAT_EQ(instance->audioSource->pitch, 1.0f / (1.06f * 1.06f));
}

} // namespace
} // namespace sb::testing
