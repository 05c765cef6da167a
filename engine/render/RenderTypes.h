#pragma once

namespace sb {

class ContentDatabase;

// Registers the render module's component and asset types so content can name them. Idempotent.
void RegisterRenderTypes();
// What animations can drive on renderers ("color" on a mesh renderer); part of RegisterRenderTypes.
void RegisterRenderAnimatedProperties();

} // namespace sb
