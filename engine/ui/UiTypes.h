#pragma once

namespace sb {

// Registers the interface components that content may name. Idempotent.
void RegisterUiTypes();

} // namespace sb
