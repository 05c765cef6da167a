#include "src/ui/UIPrivacyScreen.h"

#include "src/meta/LocalPublisherSdk.h"
#include "src/services/SceneService.h"

#include <utility>

namespace sb {

void UIPrivacyScreen::OnSetup() {
    auto* sdk = dynamic_cast<LocalPublisherSdk*>(SceneService<PublisherSdk>::Of(GetScene()));
    if (!sdk)
        return;
    const Ref<UIPrivacyScreen> self(this);
    sdk->SetPrivacyPresenter([self](std::function<void()> closed) {
        if (UIPrivacyScreen* screen = self.Get())
            screen->Present(std::move(closed));
        else if (closed)
            closed();
    });
    installed_ = true;
}

void UIPrivacyScreen::OnDestroy() {
    if (!installed_)
        return;
    if (auto* sdk = dynamic_cast<LocalPublisherSdk*>(SceneService<PublisherSdk>::Of(GetScene())))
        sdk->SetPrivacyPresenter(nullptr);
    closed_ = nullptr; // torn down with the scene: nobody is left to hear back
}

void UIPrivacyScreen::Present(std::function<void()> closed) {
    // Asked again while open: the earlier asker hears back now, the new one when it closes.
    if (auto previous = std::exchange(closed_, std::move(closed)))
        previous();
    Show();
}

void UIPrivacyScreen::Hide() {
    UIMenu::Hide();
    if (auto closed = std::exchange(closed_, nullptr))
        closed();
}

} // namespace sb
