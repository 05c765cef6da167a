#pragma once

#include "src/persistence/GenericSavedDataController.h"
#include "src/persistence/SavedData.h"

namespace sb {

// The game's saved-data controller: the player's record, whose initial values are its constructor's.
class SavedDataController final : public Persistence::SavedDataController<sb::SavedData> {
    SB_OBJECT(SavedDataController, Persistence::SavedDataController<sb::SavedData>)
protected:
    void FillInitialData(sb::SavedData&) override {}
};

} // namespace sb
