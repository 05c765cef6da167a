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
    if (!shared || shared->File() != file)
        shared = std::make_unique<Preferences>(file);
    return *shared;
}

void Preferences::Load() const {
    if (loaded_)
        return;
    loaded_ = true;
    values_.clear();
    RemoveStaleTemporaries(file_);
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(file_, error);
    if (!text) {
        Log::Warning("Stored preferences unreadable, starting empty: " + error);
        return;
    }
    nlohmann::ordered_json json;
    JsonTextError parseError;
    if (!JsonText::Parse(*text, json, parseError)) {
        Log::Warning("Stored preferences in " + file_.string() +
                     " are not valid, starting empty: " + parseError.path + ": " + parseError.what);
        return;
    }
    if (!json.is_object()) {
        Log::Warning("Stored preferences in " + file_.string() + " are not a JSON object, starting empty");
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.value().is_string())
            values_[it.key()] = it.value().get<std::string>();
}

void Preferences::Save() const {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        json[key] = value;
    std::string error;
    if (!ReplaceFileAtomically(file_, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                               error))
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
    if (it != values_.end() && it->second == value)
        return;
    values_[std::string(key)] = std::string(value);
    Save();
}

void Preferences::DeleteKey(std::string_view key) {
    Load();
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    Save();
}

void Preferences::DeleteAll() {
    Load();
    values_.clear();
    Save();
}

} // namespace sb
