// The saved record comes from a file anyone can edit: whatever it holds, loading either gives a record
// that saves and loads back unchanged, or leaves the initial record in place. Never a crash.
#include "src/persistence/PersistentDataUtils.h"
#include "src/persistence/RecordJson.h"
#include "src/persistence/SavedData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sb;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    SavedData record;
    std::string error;
    if (!PersistentDataUtils::ParseData(text, record, error)) {
        if (!(record == SavedData{}) || error.empty())
            __builtin_trap();
        return 0;
    }

    const std::string saved = RecordJson::ToText(record);
    SavedData reloaded;
    if (!PersistentDataUtils::ParseData(saved, reloaded, error) || !(reloaded == record) ||
        RecordJson::ToText(reloaded) != saved)
        __builtin_trap();
    return 0;
}
