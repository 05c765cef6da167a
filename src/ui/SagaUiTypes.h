#pragma once

namespace sb {

// Registers the saga map's and the challenge event's screens with their wired methods, and the icons
// they draw.
void RegisterSagaUiTypes();

} // namespace sb
