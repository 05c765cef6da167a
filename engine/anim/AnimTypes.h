#pragma once

namespace sb {

// Lets content name the animation types (animators, controllers, clips) and registers the engine's
// animatable properties. Idempotent.
void RegisterAnimTypes();

} // namespace sb
