#pragma once

namespace sb {

// Registers the interface components that content may name, the methods content may wire to them and
// the properties animations can drive (rectangles' anchored position, size and anchors, graphics' colour,
// images' fill amount, canvas groups' alpha). Idempotent.
void RegisterUiTypes();

} // namespace sb
