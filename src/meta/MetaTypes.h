#pragma once

namespace sb {

// Registers the meta-game types that content may name (feature flags, cohort providers, the local
// publisher SDK settings). Idempotent.
void RegisterMetaTypes();

} // namespace sb
