#pragma once

#include "engine/scene/SceneObject.h"
#include "src/services/WorldFxPlayer.h"
#include "src/toolkit/effects/FX.h"

namespace sb {

// Every effect of the world goes through the installed player (the capture mode), so that recorded footage
// can carry its replaced sounds. A missing effect plays nothing.
inline FX* PlayWorldFx(const AssetRef<SceneObject>& effect, SceneObject* spawner, SceneObject* parent) {
    return effect ? WorldFxPlayer::Play(FX::Of(effect), spawner, parent) : nullptr;
}

} // namespace sb
