#pragma once

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "src/persistence/PersitantDataUtils.h"

#include <exception>
#include <memory>
#include <string>

namespace sb::Persistence {

// Holds one record in memory for every component to share, and mirrors it to one file in the
// persistent data folder. The record is loaded on first use; a missing or unreadable file gives
// the initial record, written at once.
template <class TData>
class SavedDataController : public Component {
    SB_OBJECT(SavedDataController, Component)
public:
    GameEvent<> onStoredPlayerDataUpdated;    // raised before every write
    std::string dataPath = "saved_data.json"; // file name, relative to the data folder

    // The in-memory record, loaded first when there is none yet.
    TData& SavedData() {
        if (!data_)
            LoadData();
        return *data_;
    }
    void SetSavedData(TData data) { data_ = std::make_unique<TData>(std::move(data)); }
    bool IsLoaded() const { return data_ != nullptr; }

    // Writes the whole record. A failing listener is logged and does not stop the write; a failing
    // write is logged and the next save tries again.
    void SaveData() {
        try {
            onStoredPlayerDataUpdated.Invoke();
        } catch (const std::exception& e) {
            Log::Error(std::string("A listener of onStoredPlayerDataUpdated failed: ") + e.what(), this);
        } catch (...) {
            Log::Error("A listener of onStoredPlayerDataUpdated failed", this);
        }
        PersitantDataUtils::SaveData(dataPath, SavedData());
    }

    // Back to the initial record, written at once.
    void ResetData() {
        data_ = std::make_unique<TData>(GetInitialData());
        SaveData();
    }

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("onStoredPlayerDataUpdated", onStoredPlayerDataUpdated);
        r.Field("dataPath", dataPath);
    }

protected:
    // Adjusts a fresh record before it becomes the initial one.
    virtual void FillInitialData(TData& data) = 0;

private:
    TData& LoadData() {
        auto loaded = std::make_unique<TData>();
        if (PersitantDataUtils::LoadData(dataPath, *loaded)) {
            data_ = std::move(loaded);
        } else {
            data_ = std::make_unique<TData>(GetInitialData());
            SaveData();
        }
        return *data_;
    }
    TData GetInitialData() {
        TData data;
        FillInitialData(data);
        return data;
    }

    std::unique_ptr<TData> data_;
};

} // namespace sb::Persistence
