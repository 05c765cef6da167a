/*
 * Keeps text values by key in memory and mirrors them to one JSON file. Public calls go through
 * Load, which reads the file once, and a change rewrites the whole file through Format and
 * ReplaceFileAtomically. Load and Save are const and the cached values mutable, so that plain
 * reads can trigger the first load.
 */
#include "engine/platform/Preferences.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace sb {

namespace fs = std::filesystem;

Preferences::Preferences(fs::path file) : file_(std::move(file)) {}

Preferences& Preferences::Shared() {
    static std::unique_ptr<Preferences> shared;
    const fs::path file = Application::DataFolder() / FileName;
    // A changed data folder builds a new object and destroys the old one, so call Shared each time
    // instead of keeping its reference.
    if (!shared || shared->File() != file)
        shared = std::make_unique<Preferences>(file);
    return *shared;
}

void Preferences::Load() const {
    if (loaded_)
        return;
    // Set before reading, so a bad file is logged once and not at every access.
    loaded_ = true;
    values_.clear();
    RemoveStaleTemporaries(file_);
    std::error_code ec;
    // No file yet is the normal first run, so nothing is logged.
    if (!fs::exists(file_, ec))
        return;
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(file_, error);
    if (!text) {
        Log::Warning("Stored preferences unreadable, starting empty: " + error);
        return;
    }
    std::string why;
    // Filled apart from `values_`, which stays empty when the text is refused.
    Values parsed;
    if (!Parse(*text, parsed, why)) {
        Log::Warning("Stored preferences in " + file_.string() + " are not valid, starting empty: " + why);
        return;
    }
    values_ = std::move(parsed);
}

bool Preferences::Parse(std::string_view text, Values& values, std::string& error) {
    nlohmann::ordered_json json;
    JsonTextError parseError;
    if (!JsonText::Parse(text, json, parseError)) {
        error = parseError.path + ": " + parseError.what;
        return false;
    }
    if (!json.is_object()) {
        error = "/: not a JSON object";
        return false;
    }
    values.clear();
    // {"a":"1","b":2} yields only "a"; the next save then writes the file without "b".
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.value().is_string())
            values[it.key()] = it.value().get<std::string>();
    return true;
}

std::string Preferences::Format(const Values& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        json[key] = value;
    // -1 puts everything on one line. With `replace`, bytes that are not valid UTF-8 become the
    // replacement character, where the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Preferences::Save() const {
    std::string error;
    // A failure is only logged: the values stay in memory, and the next change tries to write them
    // all again.
    if (!ReplaceFileAtomically(file_, Format(values_), error))
        Log::Error("Cannot save the stored preferences: " + error);
}

bool Preferences::HasKey(std::string_view key) const {
    Load();
    return values_.find(key) != values_.end();
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    Load();
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Load();
    auto it = values_.find(key);
    // Setting the value already stored costs no write and no disk sync.
    if (it != values_.end() && it->second == value)
        return;
    values_[std::string(key)] = std::string(value);
    Save();
}

void Preferences::DeleteKey(std::string_view key) {
    Load();
    auto it = values_.find(key);
    // An unknown key changes nothing, so the file is not rewritten.
    if (it == values_.end())
        return;
    values_.erase(it);
    Save();
}

void Preferences::DeleteAll() {
    Load();
    values_.clear();
    // Writes "{}"; the file is emptied, not deleted.
    Save();
}

} // namespace sb
