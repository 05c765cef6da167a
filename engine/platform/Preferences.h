#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sb {

// Stored preferences: text values by key, kept in one JSON object file that is replaced atomically
// on every change. Loaded on first use; an unreadable file is logged and read as empty.
class Preferences {
public:
    static constexpr const char* FileName = "preferences.json";

    explicit Preferences(std::filesystem::path file);

    // The game's preferences, in the data folder (follows a --data-dir change).
    static Preferences& Shared();

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return file_; }

    using Values = std::map<std::string, std::string, std::less<>>;
    // The file's text into values: members whose values are not text are skipped. False with the
    // reason when the text is not a JSON object (or not acceptable JSON at all).
    static bool Parse(std::string_view text, Values& values, std::string& error);
    // The file's text for these values.
    static std::string Format(const Values& values);

private:
    void Load() const;
    void Save() const;

    std::filesystem::path file_;
    mutable bool loaded_ = false;
    mutable Values values_;
};

} // namespace sb
