#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "src/toolkit/localization/LocalizationManager.h"
#include "src/toolkit/localization/TextWrapper.h"

#include <string>

namespace sb::Localization {

// Keeps the label of its object translated: on its first frame, and whenever the language changes.
class LocalizedText final : public Component {
    SB_OBJECT(LocalizedText, Component)
public:
    std::string key;

    UI::TextWrapper* Text() const { return text_.Get(); }

    // Stores the key and shows its text at once.
    void ChangeKey(const std::string& newKey);
    // The current locale's text for the key; an empty key empties the label.
    void ApplyLocalization();
    // Writes the label when there is one.
    void SetText(const std::string& content);

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Ref<UI::TextWrapper> text_;
    Ref<LocalizationManager> subscribedTo_;
    GameEvent<>::Handle subscription_ = 0;
};

} // namespace sb::Localization
