#pragma once

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "src/persistence/PersistentDataUtils.h"
#include "src/persistence/RecordStorage.h"
#include "src/persistence/RecordWriter.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace sb::Persistence {

// Holds one record in memory for every component to share, and mirrors it to one file in the
// persistent data folder. The record is loaded on first use; a missing or unreadable file gives
// the initial record, written at once.
//
// Writing costs a serialisation on the main thread and nothing more: the bytes go to a writer
// thread that replaces the file atomically and durably. Callers say how much a change matters:
// SetDirty for counters (written at most once every DirtyWriteInterval), RequestSave for the moments
// a player would miss (a level, a purchase, a setting), SaveData when the process may end right
// after (the background, quitting), which waits for the disk. Teardown writes what is left.
template <class TData>
class SavedDataController : public Component {
    SB_OBJECT(SavedDataController, Component)
public:
    // Unscaled seconds a change marked dirty may wait for its write.
    static constexpr double DirtyWriteInterval = 1.0;

    GameEvent<> onStoredPlayerDataUpdated;    // raised before every write
    std::string dataPath = "saved_data.json"; // file name, relative to the data folder

    SavedDataController() : inMemory_(CurrentRecordStorage() == RecordStorage::MEMORY) {}
    ~SavedDataController() override {
        // Listeners may be gone by now: what is left is written without telling them.
        // No record, nothing to write (and no loading here: the initial record's hook is gone).
        if (data_ && (dirty_ || retry_))
            HandOver(false, false);
        WaitForWrites();
        writer_.reset();
    }

    // The in-memory record, loaded first when there is none yet.
    TData& SavedData() {
        if (!data_)
            LoadData();
        return *data_;
    }
    void SetSavedData(TData data) {
        data_ = std::make_unique<TData>(std::move(data));
        dirty_ = true;
    }
    bool IsLoaded() const { return data_ != nullptr; }
    // True when the record lives in memory only: nothing is read or written.
    bool InMemory() const { return inMemory_; }

    // The record changed in a way that can wait: it is written within DirtyWriteInterval, or at the
    // next save, whichever comes first.
    void SetDirty() { dirty_ = true; }

    // A moment that matters: the record is serialised now and written off the frame. A record
    // identical to the one last handed over is not written again, unless that write failed.
    void RequestSave() {
        CollectOutcomes();
        HandOver(true, true);
    }

    // Writes the whole record now and waits for the disk. A failing listener is logged and does not
    // stop the write; a failing write is logged and the next save tries again.
    void SaveData() {
        CollectOutcomes();
        HandOver(true, false);
        WaitForWrites();
    }

    // Writes what has not reached the file yet and waits for it. True when the file holds the record
    // (or the record lives in memory only). Writes under way land first, so a failed one is retried
    // here once whether or not it had finished when the flush began.
    bool Flush() {
        WaitForWrites();
        if (dirty_ || retry_)
            HandOver(true, true);
        WaitForWrites();
        return !HasUnsavedChanges();
    }

    // How many snapshots went to the writer. It writes each of them, or a newer one in its place.
    std::uint64_t HandedOverCount() const { return handedOver_; }

    // Dirty, a write under way, or a write that failed and has not been retried yet.
    bool HasUnsavedChanges() const { return dirty_ || retry_ || (writer_ && !writer_->Idle()); }

    // Back to the initial record, written at once.
    void ResetData() {
        data_ = std::make_unique<TData>(GetInitialData());
        SaveData();
    }

    // What replaces the file with a snapshot, on the writer's thread: the atomic replace unless a test
    // counts or fails writes. Writes under way finish first.
    void SetFileWriter(RecordWriter::WriteFile write) {
        WaitForWrites();
        writer_.reset();
        writeFile_ = std::move(write);
    }

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("onStoredPlayerDataUpdated", onStoredPlayerDataUpdated);
        r.Field("dataPath", dataPath);
        r.State("dirty", dirty_);
    }

protected:
    // Adjusts a fresh record before it becomes the initial one.
    virtual void FillInitialData(TData& data) = 0;

    void Update() override {
        CollectOutcomes();
        if (dirty_ && Now() - lastHandOver_ >= DirtyWriteInterval)
            HandOver(true, true);
    }
    // A controller switched off gets no frames to write its counters in.
    void OnDisable() override {
        if (dirty_)
            RequestSave();
    }
    void OnDestroy() override {
        Flush();
        writer_.reset();
    }

private:
    TData& LoadData() {
        auto loaded = std::make_unique<TData>();
        if (!inMemory_ && PersistentDataUtils::LoadData(dataPath, *loaded)) {
            data_ = std::move(loaded);
            // What the file already holds needs no write until something changes.
            try {
                lastText_ = RecordJson::ToText(*data_);
            } catch (const std::exception&) {
                lastText_.clear();
            }
        } else {
            data_ = std::make_unique<TData>(GetInitialData());
            RequestSave();
        }
        return *data_;
    }
    TData GetInitialData() {
        TData data;
        FillInitialData(data);
        return data;
    }

    double Now() const { return Time().UnscaledTime(); }

    void RaiseUpdated() {
        try {
            onStoredPlayerDataUpdated.Invoke();
        } catch (const std::exception& e) {
            Log::Error(std::string("A listener of onStoredPlayerDataUpdated failed: ") + e.what(), this);
        } catch (...) {
            Log::Error("A listener of onStoredPlayerDataUpdated failed", this);
        }
    }

    // Serialises the record here and hands the bytes to the writer, which owns them from then on.
    void HandOver(bool raise, bool skipUnchanged) {
        TData& data = SavedData();
        if (raise)
            RaiseUpdated();
        dirty_ = false;
        lastHandOver_ = Now();
        if (inMemory_)
            return;
        std::string text;
        try {
            text = RecordJson::ToText(data);
        } catch (const std::exception& e) {
            Log::Error("Cannot save " + PersistentDataUtils::GetFullPersistentPath(dataPath) + ": " +
                           e.what(),
                       this);
            retry_ = true;
            return;
        }
        if (skipUnchanged && !retry_ && text == lastText_)
            return;
        const std::optional<std::filesystem::path> file = PersistentDataUtils::FileToSave(dataPath);
        if (!file) {
            retry_ = true;
            return;
        }
        lastText_ = text;
        if (!writer_)
            writer_ = std::make_unique<RecordWriter>(writeFile_);
        lastTicket_ = writer_->Submit(*file, std::move(text));
        ++handedOver_;
        retry_ = false; // this snapshot's own outcome decides from now on
    }

    void WaitForWrites() {
        if (writer_)
            writer_->Wait();
        CollectOutcomes();
    }

    // Failures are told here, on the main thread; the latest one failing leaves the record to be
    // written by the next save.
    void CollectOutcomes() {
        if (!writer_)
            return;
        for (const RecordWriter::Outcome& outcome : writer_->TakeOutcomes()) {
            if (!outcome.ok)
                Log::Error("Cannot save " + outcome.file.string() + ": " + outcome.error, this);
            if (outcome.ticket == lastTicket_)
                retry_ = !outcome.ok;
        }
    }

    std::unique_ptr<TData> data_;
    bool inMemory_ = false;
    bool dirty_ = false;
    bool retry_ = false;
    double lastHandOver_ = -std::numeric_limits<double>::infinity();
    std::string lastText_; // the last bytes handed over, to skip writing the same again
    std::uint64_t lastTicket_ = 0;
    std::uint64_t handedOver_ = 0;
    RecordWriter::WriteFile writeFile_;
    std::unique_ptr<RecordWriter> writer_;
};

} // namespace sb::Persistence
