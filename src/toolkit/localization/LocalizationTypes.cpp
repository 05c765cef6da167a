/*
 * Registers the localization assets, the manager and the label components, then the methods that
 * content can wire by name. A static flag lets the work run once, and later calls return at once.
 */
#include "src/toolkit/localization/LocalizationTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/toolkit/localization/LocaleDef.h"
#include "src/toolkit/localization/LocalizationManager.h"
#include "src/toolkit/localization/LocalizedText.h"
#include "src/toolkit/localization/TextWrapper.h"

namespace sb {

void RegisterLocalizationTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a nested call made while they run would return instead of
    // starting over.
    done = true;
    using namespace Localization;
    Types::Register<LocaleDef>();
    Types::Register<LocalesList>();
    Types::Register<LocalizationManager>();
    Types::Register<LocalizedText>();
    Types::Register<UI::TextWrapper>();
    Methods::Register<LocalizedText>("ChangeKey", &LocalizedText::ChangeKey);
    Methods::Register<LocalizedText>("ApplyLocalization", &LocalizedText::ApplyLocalization);
    Methods::Register<LocalizedText>("SetText", &LocalizedText::SetText);
    Methods::Register<UI::TextWrapper>("SetText", &UI::TextWrapper::SetText);
}

} // namespace sb
