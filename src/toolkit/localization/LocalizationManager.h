#pragma once

#include "engine/base/Event.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/UniqueInstance.h"
#include "src/toolkit/localization/LocaleDef.h"

#include <string>
#include <string_view>

namespace sb::Localization {

// Picks the locale of the device language at start and answers texts by key from it.
class LocalizationManager final : public UniqueInstance<LocalizationManager> {
    SB_OBJECT(LocalizationManager, UniqueInstance<LocalizationManager>)
public:
    AssetRef<LocalesList> localesList;
    bool autoSetLang = true; // follow the device language at start
    GameEvent<> OnLangChanged;

    // The locale in use; none before a language is set or when no locale is defined.
    LocaleDef* CurrentLocale() const { return currentLocale_.Get(); }
    void SetCurrentLocale(LocaleDef* locale) { currentLocale_ = Ref<LocaleDef>(locale); }

    // The first locale of that language, else the default one; Unknown means the device language.
    void SetLanguage(SystemLanguage language);
    // Shows a locale whatever its language.
    void TestLocale(LocaleDef* locale);
    std::string Localize(std::string_view key) const;

    void Reflect(Reflector& r) override;

protected:
    void AwakeInstance() override;

private:
    Ref<LocaleDef> currentLocale_;
};

} // namespace sb::Localization
