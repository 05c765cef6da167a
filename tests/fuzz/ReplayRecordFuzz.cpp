// A replay record is a file anyone can hand to `simulate --replay`: whatever it holds, reading either
// fails with a reason, or gives a whole record (its end line read) that is written and read back
// unchanged. Never a crash, never an infinite coordinate.
#include "src/playtest/InputLog.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

bool Same(const sb::InputLog& a, const sb::InputLog& b) {
    if (a.level != b.level || a.seed != b.seed || a.cohort != b.cohort || a.botSeed != b.botSeed ||
        a.sectionTemplate != b.sectionTemplate || a.checkpoints != b.checkpoints || a.end != b.end ||
        a.entries.size() != b.entries.size())
        return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        const sb::InputLog::Entry& x = a.entries[i];
        const sb::InputLog::Entry& y = b.entries[i];
        if (x.frame != y.frame || x.action.kind != y.action.kind || x.action.position != y.action.position)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sb;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    InputLog log;
    std::string error;
    if (!log.Read(in, "fuzz", error)) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    if (!log.end || log.level < 0 || log.level > InputLog::MaxLevel)
        __builtin_trap();
    for (const InputLog::Entry& e : log.entries)
        if (!std::isfinite(e.action.position.x) || !std::isfinite(e.action.position.y))
            __builtin_trap();
    std::ostringstream out;
    log.Write(out);
    std::istringstream back(out.str());
    InputLog again;
    if (!again.Read(back, "fuzz", error) || !Same(log, again))
        __builtin_trap();
    return 0;
}
