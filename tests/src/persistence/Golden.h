#pragma once

#include "engine/platform/AtomicFile.h"

#include <filesystem>
#include <string>

namespace sb {

// A golden file of this folder, without its trailing line ends (or the reason it cannot be read).
inline std::string Golden(const std::string& name) {
    std::string error;
    std::string text =
        ReadWholeFile(std::filesystem::path(SB_SOURCE_DIR) / "tests/src/persistence/golden" / name, error)
            .value_or(error);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace sb
