#pragma once

namespace sb::Persistence {

// Where saved-data controllers keep their records: mirrored to files in the data folder (the game),
// or in memory only (simulations, which play on a throwaway record and have no use for its writes).
// A controller takes the storage in use when it is created.
enum class RecordStorage { FILES, MEMORY };

RecordStorage CurrentRecordStorage();
void SetRecordStorage(RecordStorage storage);

// The storage for a scope, the previous one restored after.
class ScopedRecordStorage {
public:
    explicit ScopedRecordStorage(RecordStorage storage) : previous_(CurrentRecordStorage()) {
        SetRecordStorage(storage);
    }
    ~ScopedRecordStorage() { SetRecordStorage(previous_); }
    ScopedRecordStorage(const ScopedRecordStorage&) = delete;
    ScopedRecordStorage& operator=(const ScopedRecordStorage&) = delete;

private:
    RecordStorage previous_;
};

} // namespace sb::Persistence
