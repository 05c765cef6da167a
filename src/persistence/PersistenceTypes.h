#pragma once

namespace sb {

// Registers the persistence types that content may name (the saved-data controller, the version
// asset) and the controller's wired methods. Idempotent.
void RegisterPersistenceTypes();

} // namespace sb
