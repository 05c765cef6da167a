#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/UniqueInstance.h"
#include "src/capture/CreativeAppDef.h"
#include "src/services/WorldFxPlayer.h"
#include "src/toolkit/effects/FX.h"

#include <map>

namespace sb {

// Says whether the capture mode for recording footage is available (the app's meta definition carries
// a CreativeAppDef), keeps the operator's replacement sounds per effect template, and plays the world's
// effects so that a replaced sound is heard. In an ordinary build every effect plays as authored.
class CreativeAppController : public UniqueInstance<CreativeAppController>, public WorldFxPlayer {
    SB_OBJECT(CreativeAppController, UniqueInstance<CreativeAppController>)
public:
    // The app controller (a CreativeDefSource), whose meta definition may hold the capture definition.
    Ref<Component> app;

    void Reflect(Reflector& r) override;

    bool Available() const { return Def() != nullptr; }
    const CreativeAppDef* Def() const;

    // With a clip, the replacement sound of the effect template (replacing an earlier one); with none,
    // the replacement goes.
    void SetSfxOverride(FX* fx, AssetRef<AudioClip> clip);
    // The stored replacement for the effect template, or null.
    const AssetRef<AudioClip>* SfxOverride(const FX* fx) const;

    // Plays the effect template at the spawner under otherParent, its sound replaced when the mode is
    // available, the template has a sound and a replacement is stored for it. Returns the played copy.
    FX* TryPlayReplacedFx(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent) const override;
    // The same through the installed player (the scene's instance); with none the effect plays as
    // authored.
    static FX* PlayFx(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent);

protected:
    void AwakeInstance() override;

private:
    struct Override {
        Ref<FX> fx; // reads as none once the template is gone
        AssetRef<AudioClip> clip;
    };
    std::map<InstanceId, Override> sfxOverrides_; // by the effect template's component
};

} // namespace sb
