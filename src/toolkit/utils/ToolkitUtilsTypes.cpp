/*
 * Enters the toolkit's utility classes in the type registry, then binds method names to the pause,
 * rating and placement calls, so both can be looked up at run time. The name strings are what
 * callers refer to, so changing one breaks whatever uses the old name.
 */
#include "src/toolkit/utils/ToolkitUtilsTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/toolkit/utils/PauseController.h"
#include "src/toolkit/utils/RatingManager.h"
#include "src/toolkit/utils/SceneHelpers.h"
#include "src/toolkit/utils/ScreenAutorotation.h"
#include "src/toolkit/utils/UIFitRow.h"
#include "src/toolkit/utils/UIUtils.h"

namespace sb {

void RegisterToolkitUtilsTypes() {
    Types::Register<PauseController>();
    Types::Register<RatingConf>();
    Types::Register<RatingManager>();
    Types::Register<ScreenAutorotation>();
    Types::Register<UIInputBlocker>();
    Types::Register<UIFitRow>();
    Types::Register<FacingCamera>();
    Types::Register<SortingLayer>();
    Types::Register<PlaceBetween>();
    Types::Register<DisableOnStart>();

    Methods::Register<PauseController>("StartGame", &PauseController::StartGame);
    Methods::Register<PauseController>("StopGame", &PauseController::StopGame);
    Methods::Register<PauseController>("Pause", &PauseController::Pause);
    Methods::Register<PauseController>("Resume", &PauseController::Resume);
    // OpenRating returns a bool, so a lambda adapts it and drops the result along with the unused
    // argument. The cast is unchecked: the object passed in must be a RatingManager.
    Methods::Add(RatingManager::StaticType(), "OpenRating",
                 [](Object& o, const MethodArg&) { static_cast<RatingManager&>(o).OpenRating(); });
    Methods::Register<PlaceBetween>("Place", &PlaceBetween::Place);
}

} // namespace sb
