/*
 * Pins down how a language request becomes a current locale and how keys are looked up in it.
 * Lookups are tested first, without a scene. The manager tests then build managers with the device
 * set to French and watch CurrentLocale, the OnLangChanged count and the log. Tests that need a
 * clean start pass false to AddManager, so no locale is chosen until they ask for one.
 */
#include "src/toolkit/localization/LocalizationUtils.h"
#include "tests/src/toolkit/localization/LocalizationFixture.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

using namespace Localization;
using testing::LocalizationFixture;
using testing::MakeLocale;

TEST(LocalizationUtilsTest, LookupsNeverFailAndShowWhatIsMissing) {
    const auto locale = MakeLocale(SystemLanguage::ENGLISH, {{"play", "Play"}, {"blank", ""}});
    struct Case {
        const LocaleDef* locale;
        const char* key;
        const char* expected;
    };
    // A missing key comes back between hash signs, while a key with an empty text gives that empty
    // text. Case counts, so "Play" is not "play". The empty key gives an empty string even with no
    // locale, so it takes precedence over the marker for a null locale.
    const Case cases[] = {
        {locale.get(), "play", "Play"},   {locale.get(), "blank", ""}, {locale.get(), "quit", "#quit#"},
        {locale.get(), "", ""},           {nullptr, "play", "#####"},  {nullptr, "", ""},
        {locale.get(), "Play", "#Play#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationUtils::Localize(c.locale, c.key), c.expected) << c.key;
}

class LocalizationManagerTest : public LocalizationFixture {};

TEST_F(LocalizationManagerTest, StartsInTheDeviceLanguage) {
    LocalizationManager* manager = AddManager();
    EXPECT_EQ(manager->CurrentLocale(), french.get());
    EXPECT_EQ(manager->Localize("play"), "Jouer");
    EXPECT_EQ(LocalizationManager::Instance(), manager);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalizationManagerTest, WithoutAutoSetLangNoLocaleIsChosen) {
    LocalizationManager* manager = AddManager(false);
    EXPECT_EQ(manager->CurrentLocale(), nullptr);
    EXPECT_EQ(manager->Localize("play"), "#####");
}

TEST_F(LocalizationManagerTest, AnUnlistedLanguageFallsBackToTheFirstLocale) {
    LocalizationManager* manager = AddManager(false);
    int changes = 0;
    // The fallback counts as a change too, so listeners are told once.
    manager->OnLangChanged.AddListener([&] { ++changes; });
    manager->SetLanguage(SystemLanguage::GERMAN);
    EXPECT_EQ(manager->CurrentLocale(), english.get());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(
        log.Messages(LogLevel::INFO),
        std::vector<std::string>{"No specific locale found for languageGerman. Using default : English"});
}

TEST_F(LocalizationManagerTest, UnknownMeansTheDeviceLanguage) {
    LocalizationManager* manager = AddManager(false);
    // Starting from English makes sure the French locale below comes from the second call.
    manager->SetLanguage(SystemLanguage::ENGLISH);
    manager->SetLanguage(SystemLanguage::UNKNOWN);
    EXPECT_EQ(manager->CurrentLocale(), french.get());

    // A device language we have no locale for names itself in the fallback message.
    Application::SetLanguageOverride(SystemLanguage::UNKNOWN);
    // Unknown now resolves to a device language that is unknown as well, so no locale matches and
    // the first one is used.
    manager->SetLanguage(SystemLanguage::UNKNOWN);
    EXPECT_EQ(manager->CurrentLocale(), english.get());
    EXPECT_TRUE(log.Contains(LogLevel::INFO,
                             "No specific locale found for languageUnknown. Using default : English"));
}

TEST_F(LocalizationManagerTest, TheFirstLocaleOfALanguageWins) {
    auto otherFrench = MakeLocale(SystemLanguage::FRENCH, {{"play", "Lancer"}});
    auto list = std::make_shared<LocalesList>();
    list->locales = {AssetRef<LocaleDef>(english, "en"), AssetRef<LocaleDef>(french, "fr"),
                     AssetRef<LocaleDef>(otherFrench, "fr2")};
    LocalizationManager* manager = AddManager(true, list);
    EXPECT_EQ(manager->CurrentLocale(), french.get());
}

TEST_F(LocalizationManagerTest, NoLocaleDefinedIsAnErrorAndRaisesNothing) {
    LocalizationManager* manager = AddManager(false, std::make_shared<LocalesList>());
    // Gives the manager a locale first, so the null below shows that the failed SetLanguage
    // cleared it. The listener is added afterwards, to leave this change out of the count.
    manager->TestLocale(english.get());
    int changes = 0;
    manager->OnLangChanged.AddListener([&] { ++changes; });
    manager->SetLanguage(SystemLanguage::ENGLISH);
    EXPECT_EQ(manager->CurrentLocale(), nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager->Localize("play"), "#####");
    EXPECT_EQ(manager->Localize(""), "");
    EXPECT_EQ(log.Messages(LogLevel::ERROR), std::vector<std::string>{"No locale defined"});
}

TEST_F(LocalizationManagerTest, TestingALocaleShowsItWhateverTheLanguage) {
    LocalizationManager* manager = AddManager();
    int changes = 0;
    manager->OnLangChanged.AddListener([&] { ++changes; });
    // German is not in the manager's list, so the lookup shows that testing a locale bypasses the
    // language search.
    auto german = MakeLocale(SystemLanguage::GERMAN, {{"play", "Spielen"}});
    manager->TestLocale(german.get());
    EXPECT_EQ(manager->Localize("play"), "Spielen");
    // Reaches the manager without being handed it, and raises the second of the two changes.
    english->Test();
    EXPECT_EQ(manager->CurrentLocale(), english.get());
    EXPECT_EQ(changes, 2);
}

TEST_F(LocalizationManagerTest, ASecondManagerIsWarnedAboutAndTheFirstStays) {
    LocalizationManager* first = AddManager();
    // The second component is still created; only the shared instance stays with the first.
    LocalizationManager* second = AddManager();
    EXPECT_EQ(LocalizationManager::Instance(), first);
    EXPECT_NE(second, first);
    EXPECT_EQ(log.Messages(LogLevel::WARNING),
              std::vector<std::string>{"There is more than one instance of type LocalizationManager"});
}

} // namespace
} // namespace sb
