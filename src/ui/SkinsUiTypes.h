#pragma once

namespace sb {

// Registers the skins screens, the skin pictures and the privacy screen with their wired methods.
void RegisterSkinsUiTypes();

} // namespace sb
