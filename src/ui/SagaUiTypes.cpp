/*
 * Makes the saga map and challenge event classes known to the type registry, and binds method
 * names to the C++ functions they call. It has to run before anything looks these types or names
 * up.
 */
#include "src/ui/SagaUiTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/ui/IconTexture.h"
#include "src/ui/UIChallengeEventsButton.h"
#include "src/ui/UIChallengeEventsPopup.h"
#include "src/ui/UISagaMap.h"
#include "src/ui/UISagaMapButton.h"
#include "src/ui/UISagaMapMenu.h"
#include "src/ui/UISagaMapZone.h"

#include <cstdint>

namespace sb {

void RegisterSagaUiTypes() {
    Types::Register<IconTexture>();
    Types::Register<UISagaMap>();
    Types::Register<UISagaMapZone>();
    Types::Register<UISagaMapButton>();
    Types::Register<UISagaMapMenu>();
    Types::Register<UIChallengeEventsButton>();
    Types::Register<UIChallengeEventsPopup>();

    Methods::Register<UISagaMap>("DebugRefresh", &UISagaMap::DebugRefresh);
    Methods::Register<UISagaMap>("GoTo0", &UISagaMap::GoTo0);
    Methods::Register<UISagaMap>("GoTo50", &UISagaMap::GoTo50);
    Methods::Register<UISagaMap>("GoTo99", &UISagaMap::GoTo99);
    // This method takes a number, so a lambda converts the generic argument to a 32-bit integer
    // first. The unchecked cast relies on the entry being filed under UISagaMap's own type.
    Methods::Add(UISagaMap::StaticType(), "GotoToButton", [](Object& o, const MethodArg& a) {
        static_cast<UISagaMap&>(o).GotoToButton(Methods::Convert<std::int32_t>(a));
    });
    Methods::Register<UISagaMapButton>("StopAnim", &UISagaMapButton::StopAnim);
    Methods::Register<UIChallengeEventsButton>("StartEvent", &UIChallengeEventsButton::StartEvent);
    Methods::Register<UIChallengeEventsButton>("Refresh", &UIChallengeEventsButton::Refresh);
}

} // namespace sb
