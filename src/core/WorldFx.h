#pragma once

#include "engine/scene/SceneObject.h"
#include "src/capture/CreativeAppController.h"
#include "src/toolkit/effects/FX.h"

namespace sb {

// Every effect of the world goes through the capture controller, so that recorded footage can carry
// its replaced sounds. A missing effect plays nothing.
inline FX* PlayWorldFx(const AssetRef<SceneObject>& effect, SceneObject* spawner, SceneObject* parent) {
    return effect ? CreativeAppController::PlayFx(FX::Of(effect), spawner, parent) : nullptr;
}

} // namespace sb
