/*
 * Reads, replaces and removes record files under the data folder, refusing any path that leads out
 * of it. Failures are logged and returned as false or an empty value. A record that cannot be read
 * is moved aside under a new name, because the saved-data controller writes an initial record to
 * the same path straight after a failed load and would otherwise destroy the old bytes.
 */
#include "src/persistence/PersistentDataUtils.h"

#include "engine/base/Clock.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

#include <fmt/format.h>

namespace sb {

namespace fs = std::filesystem;

// Joins the two parts as text and checks nothing; InsideDataFolder is the check that goes with it.
std::string PersistentDataUtils::GetFullPersistentPath(std::string_view subPath) {
    return Application::DataFolder().string() + "/" + std::string(subPath);
}

// Drops one leading UTF-8 mark, the three bytes EF BB BF. The result is a view into the caller's
// text and must not outlive it.
std::string_view PersistentDataUtils::StripByteOrderMark(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.starts_with(bom))
        text.remove_prefix(bom.size());
    return text;
}

// The verb serves the log message alone; the test is whether Application::DataFile accepts the
// path.
bool PersistentDataUtils::InsideDataFolder(std::string_view subPath, const char* verb) {
    if (Application::DataFile(subPath))
        return true;
    Log::Error(
        fmt::format("Cannot {} {}: the path leaves the data folder", verb, GetFullPersistentPath(subPath)));
    return false;
}

// False covers both a missing file and a failed read, and text is left untouched in either case.
// Only a failed read moves the file aside.
bool PersistentDataUtils::ReadRecordText(std::string_view subPath, std::string& text) {
    const std::string full = GetFullPersistentPath(subPath);
    Log::Info("Loading " + full);
    if (!InsideDataFolder(subPath, "load"))
        return false;
    // This process is the folder's only writer (the data-folder lock): temporaries are leftovers.
    RemoveStaleTemporaries(full);
    // With an error code a failing status call does not throw; the resulting file type fails one
    // of the two tests below, and the load returns false.
    std::error_code ec;
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status))
        return false;
    // A folder where the record should be is not something to move out of the way.
    if (!fs::is_regular_file(status)) {
        Log::Error("Cannot load " + full + ": not a file");
        return false;
    }
    std::string error;
    std::optional<std::string> read = ReadWholeFile(full, error);
    if (!read) {
        LoadFailed(subPath, error);
        return false;
    }
    text = std::move(*read);
    return true;
}

// When the file cannot be kept aside it stays where it is, and KeepAside has logged why.
void PersistentDataUtils::LoadFailed(std::string_view subPath, const std::string& error) {
    const std::string full = GetFullPersistentPath(subPath);
    Log::Error("Cannot load " + full + ": " + error);
    const fs::path kept = KeepAside(full);
    if (!kept.empty())
        Log::Warning("The unreadable record was kept as " + kept.string());
}

// The name carries the UTC time to the second, 07:08:09 becoming 070809. Further files kept within
// that second get -1, -2 and so on up to -999.
fs::path PersistentDataUtils::KeepAside(const fs::path& file) {
    const DateTime utc = Clock::Current().UtcNow();
    const std::string base = fmt::format("{}.unreadable-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(),
                                         utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second);

    std::error_code ec;
    // The loop moves on only while names are taken; the first free one settles the outcome,
    // whether moved, copied or given up.
    for (int n = 0; n < 1000; ++n) {
        const fs::path target = n == 0 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, n));
        if (fs::exists(target, ec))
            continue;
        // A rename may silently replace an existing target, hence the exists test before it. The
        // copy fallback leaves the original in place.
        fs::rename(file, target, ec);
        if (!ec)
            return target;
        // A rename can fail where a copy works (some mounts); the copy still keeps the bytes.
        if (fs::copy_file(file, target, ec) && !ec)
            return target;
        Log::Error("Cannot keep the unreadable record " + file.string() + ": " + ec.message());
        return {};
    }
    Log::Error("Cannot keep the unreadable record " + file.string() + ": too many kept copies");
    return {};
}

// Writes on the calling thread and returns once the replacement has succeeded or failed.
bool PersistentDataUtils::WriteText(std::string_view subPath, const std::string& text) {
    if (!InsideDataFolder(subPath, "save"))
        return false;
    const std::string full = GetFullPersistentPath(subPath);
    std::string error;
    if (!ReplaceFileAtomically(full, text, error)) {
        Log::Error("Cannot save " + full + ": " + error);
        return false;
    }
    return true;
}

// Checks the path here, so the saved-data controller can hand its writer thread a path already
// known to lie in the folder.
std::optional<fs::path> PersistentDataUtils::FileToSave(std::string_view subPath) {
    if (!InsideDataFolder(subPath, "save"))
        return std::nullopt;
    return fs::path(GetFullPersistentPath(subPath));
}

void PersistentDataUtils::RemoveData(std::string_view subPath) {
    if (!InsideDataFolder(subPath, "remove"))
        return;
    const std::string full = GetFullPersistentPath(subPath);
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link is still removed.
    // Directories are skipped because fs::remove would delete an empty one.
    const fs::file_status status = fs::symlink_status(full, ec);
    if (!fs::exists(status) || fs::is_directory(status))
        return;
    // A false result with no error code means the file was already gone, which is not a failure.
    if (!fs::remove(full, ec) && ec)
        Log::Error("Cannot remove " + full + ": " + ec.message());
}

} // namespace sb
