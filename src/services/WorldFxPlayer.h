#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "src/toolkit/effects/FX.h"

namespace sb {

// Who may play the world's effects in place of their templates: the capture mode, so recorded footage
// carries its replaced sounds. The world plays through Play() without knowing who stands behind it;
// with nobody installed, or once the installer is destroyed, every effect plays as authored.
class WorldFxPlayer {
public:
    virtual FX* TryPlayReplacedFx(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent) const = 0;

    static FX* Play(FX* fx, SceneObject* spawnerObj, SceneObject* otherParent) {
        if (owner_.Get() && installed_)
            return installed_->TryPlayReplacedFx(fx, spawnerObj, otherParent);
        return FX::TryPlayInstance(fx, spawnerObj, otherParent);
    }

protected:
    ~WorldFxPlayer() = default;
    // The component that is the player: the slot empties when it dies.
    void InstallAsWorldFxPlayer(Component& self) {
        owner_ = Ref<Component>(&self);
        installed_ = this;
    }

private:
    static inline Ref<Component> owner_;
    static inline const WorldFxPlayer* installed_ = nullptr;
};

} // namespace sb
