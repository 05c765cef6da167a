#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Asset.h"
#include "engine/scene/SceneObject.h"
#include "src/capture/ForcedSkins.h"
#include "src/core/CoreDef.h"

#include <vector>

namespace sb {

// What a build for recording promotional footage offers the operator: ball templates, forced looks,
// replacement sounds and extra sections. Present only in such builds.
class CreativeAppDef : public Asset {
    SB_OBJECT(CreativeAppDef, Asset)
public:
    std::vector<AssetRef<SceneObject>> ballsPrefabs; // ball templates (ThrownObject)
    std::vector<ForcedBallSkin> ballSkins;
    std::vector<ForcedTargetSkin> targetsSkins;
    std::vector<AssetRef<AudioClip>> sfxList;
    std::vector<SectionPoolElem> creativesSection;

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("ballsPrefabs", ballsPrefabs);
        r.Field("ballSkins", ballSkins);
        r.Field("targetsSkins", targetsSkins);
        r.Field("sfxList", sfxList);
        r.Field("creativesSection", creativesSection);
    }
};

} // namespace sb
