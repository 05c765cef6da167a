#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace sb {

// Replaces `file` with `bytes` so that a crash or a power cut at any moment leaves either the old
// file or the new one, whole: the bytes go to a temporary file in the same folder, reach the disk,
// and only then take the file's name. The temporary is created exclusively under a name of its own
// (so no link or folder planted beside the file is followed or blocks the write, and two writers
// never share one), readable by the owner only; the file ends with mode 600. False with a reason
// when any step fails; the old file is then untouched.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// What the names of the temporaries ReplaceFileAtomically writes beside `file` start with.
std::string AtomicTemporaryPrefix(const std::filesystem::path& file);

// Deletes temporaries of `file` left by a write that was killed (files and links only, never a
// folder). Call it when the file is loaded, by the one process that writes it.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// The whole file, or nullopt with a reason (missing, not a regular file, larger than `maxBytes`,
// unreadable). The file is opened without blocking and checked on the opened descriptor, so a FIFO or
// a device put in its place is refused rather than hanging the reader. A link is followed: reading
// through it writes nothing, and the writers below never follow one.
std::optional<std::string>
ReadWholeFile(const std::filesystem::path& file, std::string& error,
              std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

// Appends `bytes` to `file` (emptied first when `truncate`), creating it when missing. Only a regular
// file is written: a link in its place is not followed and a FIFO does not block; the file is made
// the owner's alone (600) like every other data file.
// False with a reason when any step fails.
bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, bool truncate,
                  std::string& error);

// Writes `bytes` over a file named by the user (a report, a record), in place: a FIFO nobody reads
// is refused instead of waited on, and a short write (a full disk) or a failed close is an error,
// never a success with a truncated file. Unlike ReplaceFileAtomically it writes through a device or a
// link the user named, and keeps the file's mode (644 when created, less the umask).
bool WriteFileInPlace(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The size of a regular file at `file` (its own entry, links not followed); nullopt with a reason when
// there is none or something else is there.
std::optional<std::uintmax_t> RegularFileSize(const std::filesystem::path& file, std::string& error);

} // namespace sb
