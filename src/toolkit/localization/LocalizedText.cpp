/*
 * Binds a key to the TextWrapper on the same object. Awake finds the wrapper, Start shows the text
 * and subscribes to language changes, and OnDestroy unsubscribes. Text reaches the label through
 * SetText, which does nothing without a wrapper.
 */
#include "src/toolkit/localization/LocalizedText.h"

#include "engine/scene/SceneObject.h"
#include "src/toolkit/localization/LocalizationUtils.h"

namespace sb::Localization {

void LocalizedText::Awake() {
    text_ = Ref<UI::TextWrapper>(GetComponent<UI::TextWrapper>());
}

void LocalizedText::Start() {
    ApplyLocalization();
    if (LocalizationManager* manager = LocalizationManager::Instance()) {
        subscribedTo_ = Ref<LocalizationManager>(manager);
        // The listener captures this, so it must be removed before the component goes away; the
        // manager and the handle are kept for that.
        subscription_ = manager->OnLangChanged.AddListener([this] { ApplyLocalization(); });
    }
}

void LocalizedText::OnDestroy() {
    // Uses the stored manager, not Instance(), so the handle goes back to the event that issued
    // it.
    if (LocalizationManager* manager = subscribedTo_.Get())
        manager->OnLangChanged.RemoveListener(subscription_);
    subscribedTo_.Reset();
}

void LocalizedText::ChangeKey(const std::string& newKey) {
    key = newKey;
    ApplyLocalization();
}

void LocalizedText::ApplyLocalization() {
    if (key.empty()) {
        SetText("");
        return;
    }
    const LocalizationManager* manager = LocalizationManager::Instance();
    SetText(LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, key));
}

void LocalizedText::SetText(const std::string& content) {
    if (UI::TextWrapper* wrapper = text_.Get())
        wrapper->SetText(content);
}

void LocalizedText::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("key", key);
    r.State("text", text_);
}

} // namespace sb::Localization
