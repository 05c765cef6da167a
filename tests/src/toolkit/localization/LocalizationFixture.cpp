/*
 * Builds a two-language setup for the localization tests: English and French locales with the same
 * two keys, a list holding both, and managers on request. The device language is French from the
 * fixture's construction on, unless a test overrides it.
 */
#include "tests/src/toolkit/localization/LocalizationFixture.h"

namespace sb::testing {

using namespace Localization;

std::shared_ptr<LocaleDef> MakeLocale(SystemLanguage language,
                                      std::vector<std::pair<std::string, std::string>> texts) {
    auto locale = std::make_shared<LocaleDef>();
    locale->language = language;
    locale->SetName(std::string(LanguageName(language)));
    for (auto& [key, text] : texts)
        locale->keys.Set(key, text);
    return locale;
}

LocalizationFixture::LocalizationFixture()
    : english(MakeLocale(SystemLanguage::ENGLISH, {{"play", "Play"}, {"level_title", "LEVEL"}})),
      french(MakeLocale(SystemLanguage::FRENCH, {{"play", "Jouer"}, {"level_title", "NIVEAU"}})),
      locales(std::make_shared<LocalesList>()) {
    // English comes first, which makes it the fallback for unlisted languages.
    locales->locales = {AssetRef<LocaleDef>(english, "locales/en"),
                        AssetRef<LocaleDef>(french, "locales/fr")};
    Application::SetLanguageOverride(SystemLanguage::FRENCH);
}

// Clears the static override, so a pinned language does not leak into later tests.
LocalizationFixture::~LocalizationFixture() {
    Application::SetLanguageOverride(std::nullopt);
}

LocalizationManager* LocalizationFixture::AddManager(bool autoSetLang, std::shared_ptr<LocalesList> list) {
    SceneObject* object = scene->CreateObject("Localization");
    // Adding to an active object would wake the manager before its list and autoSetLang are set.
    object->SetActive(false);
    auto* manager = object->AddComponent<LocalizationManager>();
    manager->localesList = AssetRef<LocalesList>(list ? list : locales, "locales/locales");
    manager->autoSetLang = autoSetLang;
    object->SetActive(true);
    return manager;
}

} // namespace sb::testing
