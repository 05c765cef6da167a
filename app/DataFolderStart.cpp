/*
 * Settles which folder a run keeps its data in, before play starts. UseThrowawayDataFolder comes
 * first, as it changes the options; ClaimDataFolder then tests and locks the folder the game has
 * set.
 */
#include "app/DataFolderStart.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"

#include <cstdlib>
#include <system_error>

namespace sb {

ThrowawayFolder::~ThrowawayFolder() {
    // Empty unless Create succeeded. The error_code overload reports a failed removal without
    // throwing out of the destructor.
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

bool ThrowawayFolder::Create(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / "shatterbox-nosave-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot create a throwaway data folder under " + base.string();
        return false;
    }
    path_ = pattern;
    return true;
}

// The folder is deleted with its object, so the caller must keep it alive until the game is done
// with it.
int UseThrowawayDataFolder(Options& options, ThrowawayFolder& folder) {
    if (!options.noSave)
        return 0;
    std::string error;
    if (!folder.Create(error)) {
        Log::Error(error);
        return ExitDataFolderUnusable;
    }
    options.dataDir = folder.Path().string();
    return 0;
}

int ClaimDataFolder(const Options& options) {
    // A folder that cannot keep progress would lose every save unseen while the game plays on.
    if (!options.noSave) {
        std::string error;
        if (!Application::CheckDataFolder(error)) {
            Log::Error(
                "Progress cannot be kept: " + error +
                ". Fix the folder, choose another with --data-dir, or play without saving with --no-save");
            return ExitDataFolderUnusable;
        }
    }
    // A --no-save run skips the test above but still takes the lock.
    switch (Application::LockDataFolder()) {
    case Application::LockResult::HELD:
        return 0;
    case Application::LockResult::TAKEN:
        return ExitDataFolderInUse;
    case Application::LockResult::FAILED:
        break;
    }
    return ExitDataFolderUnusable;
}

} // namespace sb
