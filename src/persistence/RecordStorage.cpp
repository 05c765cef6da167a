/*
 * Keeps the process-wide choice of record storage, which is FILES until a caller sets another.
 */
#include "src/persistence/RecordStorage.h"

namespace sb::Persistence {

namespace {
RecordStorage current = RecordStorage::FILES;
}

RecordStorage CurrentRecordStorage() {
    return current;
}

void SetRecordStorage(RecordStorage storage) {
    current = storage;
}

} // namespace sb::Persistence
