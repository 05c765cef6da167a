#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sb {

// Replaces `file` with `bytes` so that a crash or a power cut at any moment leaves either the old
// file or the new one, whole: the bytes go to a temporary file in the same folder, reach the disk,
// and only then take the file's name. False with a reason when any step fails; the old file is
// then untouched.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The temporary file ReplaceFileAtomically writes beside `file`.
std::filesystem::path AtomicTemporaryPath(const std::filesystem::path& file);

// The whole file, or nullopt with a reason (missing, a folder, unreadable).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error);

} // namespace sb
