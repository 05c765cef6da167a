#pragma once

namespace sb {

class ContentDatabase;

// Registers the render module's component and asset types so content can name them. Idempotent.
void RegisterRenderTypes();

} // namespace sb
