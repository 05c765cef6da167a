/*
 * Makes the skins screens, their slots and the privacy screen known to the type registry, and
 * binds method names to the C++ functions they call. It has to run before those names are looked
 * up.
 */
#include "src/ui/SkinsUiTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/ui/UILockedSkin.h"
#include "src/ui/UIPrivacyScreen.h"
#include "src/ui/UISkinNotif.h"
#include "src/ui/UISkinThumbnails.h"
#include "src/ui/UISkinsSelection.h"
#include "src/ui/UISkinsSubPanel.h"

namespace sb {

void RegisterSkinsUiTypes() {
    Types::Register<UISkinsSelection>();
    Types::Register<UICannonSkinsPanel>();
    Types::Register<UIAmbiancesSkinsPanel>();
    Types::Register<UICannonSkinSlot>();
    Types::Register<UIAmbiancesSkinSlot>();
    Types::Register<UILockedSkin>();
    Types::Register<UISkinNotif>();
    Types::Register<UISkinThumbnails>();
    Types::Register<UIPrivacyScreen>();

    // The registered name differs from the function: OpenPanel converts its argument to an integer
    // and calls OpenPanelAt.
    Methods::Add(UISkinsSelection::StaticType(), "OpenPanel", [](Object& o, const MethodArg& a) {
        static_cast<UISkinsSelection&>(o).OpenPanelAt(Methods::Convert<std::int32_t>(a));
    });
    Methods::Register<UILockedSkin>("Purchase", &UILockedSkin::Purchase);
    Methods::Register<UIPrivacyScreen>("Close", &UIPrivacyScreen::Close);
}

} // namespace sb
