#pragma once

namespace sb {

// Lets content name the effect components (FX, the camera's shake) and the methods it may wire.
// Idempotent.
void RegisterToolkitEffectsTypes();

} // namespace sb
