// The stored preferences come from a file anyone can edit: whatever it holds, reading either fails with
// a reason and keeps nothing, or keeps text values that are written and read back unchanged. Never a
// crash.
#include "engine/platform/Preferences.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sb;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Preferences::Values values;
    std::string error;
    if (!Preferences::Parse(text, values, error)) {
        if (!values.empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    const std::string saved = Preferences::Format(values);
    Preferences::Values reloaded;
    if (!Preferences::Parse(saved, reloaded, error) || reloaded != values ||
        Preferences::Format(reloaded) != saved)
        __builtin_trap();
    return 0;
}
