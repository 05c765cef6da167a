/*
 * Chooses the current locale and tells listeners about it. SetLanguage searches the list and
 * TestLocale bypasses it, but both store the locale before invoking OnLangChanged, because
 * listeners read CurrentLocale when they are called.
 */
#include "src/toolkit/localization/LocalizationManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "src/toolkit/localization/LocalizationUtils.h"

namespace sb::Localization {

void LocalizationManager::AwakeInstance() {
    if (autoSetLang)
        SetLanguage(Application::Language());
}

void LocalizationManager::SetLanguage(SystemLanguage language) {
    // Cleared first, so a missing or empty list leaves no locale current; that path returns
    // without invoking the listeners.
    currentLocale_.Reset();
    if (!localesList || localesList->locales.empty()) {
        Log::Error("No locale defined", this);
        return;
    }
    // Resolved before the search, since UNKNOWN would otherwise match a locale whose language was
    // left at its default.
    if (language == SystemLanguage::UNKNOWN)
        language = Application::Language();
    const auto& locales = localesList->locales;
    // List order decides: of two locales with the same language the earlier wins, and empty
    // entries are skipped.
    for (const AssetRef<LocaleDef>& locale : locales)
        if (locale && locale->language == language) {
            currentLocale_ = Ref<LocaleDef>(locale.Get());
            break;
        }
    if (!currentLocale_) {
        // The first entry may itself be empty; the current locale then stays null and non-empty
        // keys show as "#####".
        LocaleDef* fallback = locales.front().Get();
        currentLocale_ = Ref<LocaleDef>(fallback);
        const SystemLanguage defaultLanguage = fallback ? fallback->language : SystemLanguage::UNKNOWN;
        Log::Info("No specific locale found for language" + std::string(LanguageName(language)) +
                      ". Using default : " + std::string(LanguageName(defaultLanguage)),
                  this);
    }
    OnLangChanged.Invoke();
}

void LocalizationManager::TestLocale(LocaleDef* locale) {
    currentLocale_ = Ref<LocaleDef>(locale);
    OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) const {
    return LocalizationUtils::Localize(CurrentLocale(), key);
}

void LocalizationManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("localesList", localesList);
    r.Field("autoSetLang", autoSetLang);
    r.Field("OnLangChanged", OnLangChanged);
    r.State("CurrentLocale", currentLocale_);
}

} // namespace sb::Localization
