#pragma once

#include "engine/base/Reflect.h"
#include "engine/scene/UniqueInstance.h"
#include "src/persistence/SavedDataController.h"
#include "src/toolkit/audio/AudioManager.h"

namespace sb {

// The sound and haptics switches, kept in the saved record and applied to the audio and haptics
// managers. Reading the record on creation is what first loads (or creates) it.
class AppSettings : public UniqueInstance<AppSettings> {
    SB_OBJECT(AppSettings, UniqueInstance<AppSettings>)
public:
    Ref<SavedDataController> savedDataController;
    Ref<AudioManager> audioManager;

    bool VibrationsEnabled();
    void SetVibrationsEnabled(bool enabled);
    bool AudioEnabled();
    void SetAudioEnabled(bool enabled);

    void Reflect(Reflector& r) override;

protected:
    void AwakeInstance() override;
};

} // namespace sb
