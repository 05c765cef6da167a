#pragma once

#include "engine/base/Log.h"
#include "src/persistence/RecordJson.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sb {

// Reads and writes whole records as JSON files in the persistent data folder.
class PersistentDataUtils {
public:
    // <data folder>/<subPath>, for messages; loads and saves refuse a subPath that leaves the folder.
    static std::string GetFullPersistentPath(std::string_view subPath);

    // True and the parsed record; false and `obj` untouched. Logs "Loading <path>" first. A missing
    // file says nothing more. A file that exists but cannot be read or parsed is logged with the
    // reason and moved aside under a distinct name (see KeepAside), so that whatever is written
    // next never destroys it.
    template <class T>
    static bool LoadData(std::string_view subPath, T& obj) {
        std::string text;
        if (!ReadRecordText(subPath, text))
            return false;
        std::string error;
        if (!ParseData(text, obj, error)) {
            LoadFailed(subPath, error);
            return false;
        }
        return true;
    }

    // Writes the whole record over the file, atomically; a failure is logged and leaves the old file.
    template <class T>
    static bool SaveData(std::string_view subPath, T& obj) {
        std::string text;
        try {
            text = RecordJson::ToText(obj);
        } catch (const std::exception& e) {
            Log::Error("Cannot save " + GetFullPersistentPath(subPath) + ": " + e.what());
            return false;
        }
        return WriteText(subPath, text);
    }

    // The file a save of `subPath` replaces, or nullopt (logged) when the path leaves the data folder.
    static std::optional<std::filesystem::path> FileToSave(std::string_view subPath);

    // Deletes the file when there is one.
    static void RemoveData(std::string_view subPath);

    // Parses a record's text (a leading UTF-8 byte-order mark is accepted) into `obj`, which is
    // untouched on failure.
    template <class T>
    static bool ParseData(std::string_view text, T& obj, std::string& error) {
        T parsed;
        if (!RecordJson::FromText(StripByteOrderMark(text), parsed, error))
            return false;
        obj = std::move(parsed);
        return true;
    }

    // Renames a file that failed to load to "<name>.unreadable-<UTC date and time>[-n]" in the same
    // folder; returns the new path, or empty when it could not be kept.
    static std::filesystem::path KeepAside(const std::filesystem::path& file);

private:
    // Names from content (a controller's dataPath) must not reach outside the folder; logged when not.
    static bool InsideDataFolder(std::string_view subPath, const char* verb);
    static std::string_view StripByteOrderMark(std::string_view text);
    static bool ReadRecordText(std::string_view subPath, std::string& text);
    static void LoadFailed(std::string_view subPath, const std::string& error);
    static bool WriteText(std::string_view subPath, const std::string& text);
};

} // namespace sb
