/*
 * Registers the ambiance types with the type registry, and some of their methods under string
 * names.
 */
#include "src/ambiance/AmbianceTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/ambiance/AmbianceComponents.h"
#include "src/ambiance/AmbianceController.h"
#include "src/ambiance/AmbianceDecorField.h"
#include "src/ambiance/AmbianceDef.h"
#include "src/ambiance/CannonSkinThumbnails.h"
#include "src/ambiance/SkinBase.h"

namespace sb {

void RegisterAmbianceTypes() {
    // A new ambiance component or asset class needs its own line in this list.
    Types::Register<SkinBase>();
    Types::Register<CannonSkinDef>();
    Types::Register<AmbianceSkinDef>();
    Types::Register<AmbianceDef>();
    Types::Register<AmbiancesDef>();
    Types::Register<AmbianceController>();
    Types::Register<AmbianceBallMat>();
    Types::Register<AmbianceCannon>();
    Types::Register<AmbianceGround>();
    Types::Register<AmbianceHorizon>();
    Types::Register<AmbianceSpecialColor>();
    Types::Register<AmbianceDecorField>();
    Types::Register<CannonSkinThumbnails>();
    // The string is the name the method is registered under and is independent of the C++
    // identifier: renaming the method leaves it unchanged, and whatever looks the method up by
    // name depends on that exact spelling.
    Methods::Register<AmbianceController>("OnLevelChanged", &AmbianceController::OnLevelChanged);
    Methods::Register<AmbianceController>("OnSectionStarted", &AmbianceController::OnSectionStarted);
    Methods::Register<AmbianceController>("ForceRandomAmbiancePool",
                                          &AmbianceController::ForceRandomAmbiancePool);
    Methods::Register<AmbianceController>("Cleanup", &AmbianceController::Cleanup);
    // Unlike the other controller methods registered here, this one takes an argument, a bool.
    Methods::Register<AmbianceController>("SetAr", &AmbianceController::SetAr);
    Methods::Register<CannonSkinThumbnails>("WriteThumbnails", &CannonSkinThumbnails::WriteThumbnails);
}

} // namespace sb
