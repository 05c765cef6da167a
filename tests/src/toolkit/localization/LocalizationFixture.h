#pragma once

#include "engine/platform/Application.h"
#include "src/toolkit/localization/LocaleDef.h"
#include "src/toolkit/localization/LocalizationManager.h"
#include "tests/support/SceneFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sb::testing {

std::shared_ptr<Localization::LocaleDef> MakeLocale(SystemLanguage language,
                                                    std::vector<std::pair<std::string, std::string>> texts);

// A headless scene with English (the default) and French locales, and the device language pinned.
class LocalizationFixture : public SceneFixture {
protected:
    LocalizationFixture();
    ~LocalizationFixture() override;

    // A manager over the fixture's locales, created after its fields are set, as a scene would.
    Localization::LocalizationManager* AddManager(bool autoSetLang = true,
                                                  std::shared_ptr<Localization::LocalesList> list = {});

    std::shared_ptr<Localization::LocaleDef> english;
    std::shared_ptr<Localization::LocaleDef> french;
    std::shared_ptr<Localization::LocalesList> locales;
};

} // namespace sb::testing
