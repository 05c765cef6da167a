#pragma once

namespace sb {

// Registers the localization types that content may name (locales, their list, the manager, the
// translated label and the label facade) and their wired methods. Idempotent.
void RegisterLocalizationTypes();

} // namespace sb
