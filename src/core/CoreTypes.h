#pragma once

namespace sb {

// Registers the core-game types that content may name (the core definition, the core controller,
// sections). Idempotent.
void RegisterCoreTypes();

} // namespace sb
