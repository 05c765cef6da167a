/*
 * Registers the two effect components, then binds the methods that content can call by name.
 * Trigger is the one that takes an argument, so its binding spells out the type.
 */
#include "src/toolkit/effects/EffectsTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/toolkit/effects/FX.h"

namespace sb {

void RegisterToolkitEffectsTypes() {
    Types::Register<FX>();
    Types::Register<FXCamAnimator>();

    Methods::Register<FX>("PlayNow", &FX::PlayNow);
    Methods::Register<FX>("PlayParticles", &FX::PlayParticles);
    Methods::Register<FX>("StopParticles", &FX::StopParticles);
    Methods::Register<FXCamAnimator, const std::string&>("Trigger", &FXCamAnimator::Trigger);
}

} // namespace sb
