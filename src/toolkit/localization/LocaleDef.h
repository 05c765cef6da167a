#pragma once

#include "engine/base/Asset.h"
#include "engine/platform/SystemLanguage.h"
#include "src/persistence/SerializableDictionary.h"

#include <string>

namespace sb::Localization {

// Key to text, authored as the two parallel lists `keys` and `values`.
struct KeysDic : SerializableDictionary<std::string, std::string> {};

// The texts of one language.
class LocaleDef final : public Asset {
    SB_OBJECT(LocaleDef, Asset)
public:
    SystemLanguage language = SystemLanguage::UNKNOWN;
    std::string languageCode; // short code for display ("EN")
    KeysDic keys;

    // The text of a key, or null when this locale does not have it.
    const std::string* Find(const std::string& key) const { return keys.Find(key); }

    // Shows this locale at once, whatever the device language (checking a translation).
    void Test();

    void Reflect(Reflector& r) override;
    // Rebuilds the dictionary; unequal lists or a repeated key fail the load.
    bool OnLoaded(std::string& error) override;
};

// The locales the game offers, in order; the first is the default.
class LocalesList final : public Asset {
    SB_OBJECT(LocalesList, Asset)
public:
    std::vector<AssetRef<LocaleDef>> locales;

    void Reflect(Reflector& r) override;
};

} // namespace sb::Localization
