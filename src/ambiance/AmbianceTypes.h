#pragma once

namespace sb {

// Registers the ambiance's components and definitions so content can name them.
void RegisterAmbianceTypes();

} // namespace sb
