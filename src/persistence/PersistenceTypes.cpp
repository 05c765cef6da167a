/*
 * Registers the saved-data controller and version asset as types, then binds the controller's save
 * and reset methods to text names; a static flag turns repeated calls into no-ops.
 */
#include "src/persistence/PersistenceTypes.h"

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "src/persistence/SavedDataController.h"
#include "src/persistence/VersionData.h"

namespace sb {

void RegisterPersistenceTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Types::Register<SavedDataController>();
    Types::Register<VersionData>();
    Methods::Register<SavedDataController>("SaveData", &SavedDataController::SaveData);
    Methods::Register<SavedDataController>("ResetData", &SavedDataController::ResetData);
}

} // namespace sb
