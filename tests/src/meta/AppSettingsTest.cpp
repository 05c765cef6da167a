/*
 * Checks that the vibration and audio switches are taken from the saved record on activation,
 * passed on to the vibration manager, and written back when changed.
 */
#include "src/meta/AppSettings.h"
#include "src/toolkit/vibration/VibrationManager.h"
#include "tests/src/meta/MetaFixture.h"

#include <gmock/gmock.h>

namespace sb {
namespace {

class AppSettingsTest : public testing::MetaFixture {
protected:
    AppSettingsTest() {
        settings = controllers->AddComponent<AppSettings>();
        settings->savedDataController = Ref<SavedDataController>(saved);
    }
    // Enabled is static and outlives the fixture, so it is put back to true to keep a test that
    // switched it off from affecting later ones.
    ~AppSettingsTest() override { Vibration::VibrationManager::Enabled = true; }
    AppSettings* settings = nullptr;
};

TEST_F(AppSettingsTest, TheSwitchesComeFromTheRecordAndAreSaved) {
    Data().vibrationEnabled = false;
    Activate();
    EXPECT_FALSE(Vibration::VibrationManager::Enabled) << "applied when created";
    EXPECT_FALSE(settings->VibrationsEnabled());
    settings->SetVibrationsEnabled(true);
    EXPECT_TRUE(Vibration::VibrationManager::Enabled);
    settings->SetAudioEnabled(false);
    EXPECT_FALSE(settings->AudioEnabled());
    EXPECT_THAT(RecordText(), ::testing::HasSubstr(R"("vibrationEnabled":true,"audioEnabled":false)"));
}

} // namespace
} // namespace sb
