/*
 * Setup stores the controller before it calls OnSetup, so an override can already use it.
 */
#include "src/ui/UIMenu.h"

#include "src/meta/AppController.h"

namespace sb {

void UIMenu::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("appController", appController);
}

void UIMenu::Setup(AppController* controller) {
    appController = Ref<AppController>(controller);
    OnSetup();
}

} // namespace sb
