#pragma once

namespace sb {

// Registers the pooling components that content may name. Idempotent.
void RegisterPoolingTypes();

} // namespace sb
