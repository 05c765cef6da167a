/*
 * Pushes the saved sound and vibration switches into the live managers when the object awakes, and
 * again on each change. The setters touch the manager first and the record second, so a change
 * still takes effect for the session when there is no record to write.
 */
#include "src/meta/AppSettings.h"

#include "src/toolkit/vibration/VibrationManager.h"

namespace sb {

// One saved flag drives both effects and music, so the two switch together. Without a record both
// getters answer true, which leaves sound and vibration on.
void AppSettings::AwakeInstance() {
    Vibration::VibrationManager::Enabled = VibrationsEnabled();
    Vibration::VibrationManager::LogEnabled = false;
    const bool audio = AudioEnabled();
    if (audioManager) {
        audioManager->SetSFXEnabled(audio);
        audioManager->SetMusicEnabled(audio);
    }
}

bool AppSettings::VibrationsEnabled() {
    return !savedDataController || savedDataController->SavedData().vibrationEnabled;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
    Vibration::VibrationManager::Enabled = enabled;
    if (!savedDataController)
        return;
    savedDataController->SavedData().vibrationEnabled = enabled;
    savedDataController->RequestSave();
}

bool AppSettings::AudioEnabled() {
    return !savedDataController || savedDataController->SavedData().audioEnabled;
}

void AppSettings::SetAudioEnabled(bool enabled) {
    if (audioManager) {
        audioManager->SetSFXEnabled(enabled);
        audioManager->SetMusicEnabled(enabled);
    }
    if (!savedDataController)
        return;
    savedDataController->SavedData().audioEnabled = enabled;
    savedDataController->RequestSave();
}

void AppSettings::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("savedDataController", savedDataController);
    r.Field("audioManager", audioManager);
}

} // namespace sb
