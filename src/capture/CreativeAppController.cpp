/*
 * Stores replacement sounds by effect template and chooses, at each play, between the authored
 * sound and the replacement. The registered instance installs itself as the world's effect player
 * on awakening, so the static PlayFx reaches TryPlayReplacedFx through WorldFxPlayer.
 */
#include "src/capture/CreativeAppController.h"

#include "src/capture/CreativeDefSource.h"

namespace sb {

void CreativeAppController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("app", app);
}

const CreativeAppDef* CreativeAppController::Def() const {
    // CreativeDefSource is not a Component, so this casts across to another base of the same
    // object; an unset app or one without that interface gives null.
    const auto* source = dynamic_cast<const CreativeDefSource*>(app.Get());
    return source ? source->CreativeDef() : nullptr;
}

void CreativeAppController::SetSfxOverride(FX* fx, AssetRef<AudioClip> clip) {
    if (!fx)
        return;
    if (clip)
        sfxOverrides_[fx->GetInstanceID()] = {Ref<FX>(fx), std::move(clip)};
    else
        sfxOverrides_.erase(fx->GetInstanceID());
}

const AssetRef<AudioClip>* CreativeAppController::SfxOverride(const FX* fx) const {
    if (!fx)
        return nullptr;
    auto it = sfxOverrides_.find(fx->GetInstanceID());
    // An entry can outlive its template, so the stored reference is checked too and a dead one
    // counts as no replacement.
    return it != sfxOverrides_.end() && it->second.fx ? &it->second.clip : nullptr;
}

FX* CreativeAppController::TryPlayReplacedFx(FX* fx, SceneObject* spawnerObj,
                                             SceneObject* otherParent) const {
    if (!fx)
        return nullptr;
    // If any of the three conditions fails, control falls through to the authored play at the end.
    if (Available() && fx->soundFx.IsSet())
        if (const AssetRef<AudioClip>* clip = SfxOverride(fx)) {
            // The authored template still plays through its pool; only this play's sound differs.
            SFX replaced = fx->soundFx;
            replaced.clip = *clip;
            return fx->PlayInstance(spawnerObj, otherParent, replaced);
        }
    return FX::TryPlayInstance(fx, spawnerObj, otherParent);
}

void CreativeAppController::AwakeInstance() {
    // Only the registered instance stands behind the world's effects; a second one is left out.
    if (Instance() == this)
        InstallAsWorldFxPlayer(*this);
}

FX* CreativeAppController::PlayFx(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent) {
    return WorldFxPlayer::Play(fx, spawnerObj, otherParent);
}

} // namespace sb
