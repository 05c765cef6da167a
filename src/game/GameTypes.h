#pragma once

namespace sb {

// Registers every type and wired method that content may name, engine and game alike. Idempotent.
void RegisterAllTypes();

} // namespace sb
