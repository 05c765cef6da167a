/*
 * Turns an authored sound into a playing object under the parent. Both routes, copying the
 * template or building a bare object with its own source, end in an SFXInstance, which then gets
 * the clip and group, a name and the play call. Playing leaves the description itself unchanged,
 * so one SFX can be played many times.
 */
#include "src/toolkit/audio/SFX.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "src/toolkit/audio/SFXInstance.h"

namespace sb {

void SFX::Reflect(Reflector& r) {
    r.Field("customPrefab", customPrefab);
    r.Field("clip", clip);
    r.Field("group", group);
}

SFXInstance* SFX::Play(SceneObject& parent) const {
    if (!customPrefab && !clip)
        return nullptr;
    Scene* scene = parent.GetScene();
    if (!scene) {
        Log::Error("A sound cannot play under " + parent.Name() + ": it is not in a scene", &parent);
        return nullptr;
    }
    SFXInstance* instance = nullptr;
    if (customPrefab) {
        InstantiateParams params;
        params.parent = &parent;
        params.position = Vec3(0);
        SceneObject* copy = scene->Instantiate(*customPrefab, params);
        instance = copy->GetComponent<SFXInstance>();
        // The copy is destroyed here so that a failed play leaves no stray object under the
        // parent.
        if (!instance) {
            Log::Error("The sound template " + customPrefab.Path() + " has no SFXInstance", copy);
            scene->DestroyImmediate(copy);
            return nullptr;
        }
    } else {
        SceneObject* object = scene->CreateObject("SFX", &parent);
        object->SetLocalPosition(Vec3(0));
        auto* source = object->AddComponent<AudioSource>();
        source->spatialBlend = 0; // heard the same wherever it plays
        source->playOnAwake = true;
        instance = object->AddComponent<SFXInstance>();
        instance->autoDestroyOnEnd = true;
        instance->audioSource = Ref<AudioSource>(source);
    }
    // Both routes meet here. A template keeps its own clip and group unless this SFX sets them, so
    // a template alone is enough to play.
    AudioSource* source = instance->audioSource.Get();
    if (source) {
        if (clip)
            source->clip = clip;
        if (group)
            source->outputAudioMixerGroup = group;
    }
    instance->Owner().SetName("SFX_" +
                              (source && source->clip ? source->clip->Name() : std::string("noclip")));
    if (source)
        source->Play();
    return instance;
}

} // namespace sb
