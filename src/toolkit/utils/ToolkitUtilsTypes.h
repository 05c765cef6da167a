#pragma once

namespace sb {

// Lets content name the toolkit's utility components and definitions (pause, rating, rotation,
// input blocking and the small scene helpers) and the methods it may wire. Idempotent.
void RegisterToolkitUtilsTypes();

} // namespace sb
