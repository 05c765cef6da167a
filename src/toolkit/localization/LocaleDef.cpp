/*
 * Ties a locale's authored data to its lookup: loading rebuilds the dictionary and turns a
 * serialization exception into a failed load with a message. Test passes the locale to the manager
 * and does nothing when there is none.
 */
#include "src/toolkit/localization/LocaleDef.h"

#include "src/toolkit/localization/LocalizationManager.h"

namespace sb::Localization {

void LocaleDef::Test() {
    if (LocalizationManager* manager = LocalizationManager::Instance())
        manager->TestLocale(this);
}

void LocaleDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("language", language);
    r.Field("languageCode", languageCode);
    r.Field("keys", keys);
}

bool LocaleDef::OnLoaded(std::string& error) {
    try {
        keys.OnAfterDeserialize();
    } catch (const SerializationError& e) {
        // The prefix tells the reader of the message which field failed.
        error = std::string("/keys: ") + e.what();
        return false;
    }
    return true;
}

void LocalesList::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("locales", locales);
}

} // namespace sb::Localization
