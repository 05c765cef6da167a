#pragma once

#include "app/Options.h"

#include <filesystem>
#include <string>

namespace sb {

// The data folder cannot keep progress (not a folder the game can write in, or its lock file cannot
// be made).
inline constexpr int ExitDataFolderUnusable = 7;
// Another game process holds the data folder's lock.
inline constexpr int ExitDataFolderInUse = 5;

// The data folder of a --no-save game, under the temporary folder, removed with everything in it.
class ThrowawayFolder {
public:
    ThrowawayFolder() = default;
    ~ThrowawayFolder();
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

    bool Create(std::string& error);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// For --no-save: makes the throwaway folder and points the options at it. 0, or the exit code.
int UseThrowawayDataFolder(Options& options, ThrowawayFolder& folder);
// Once the game has set its data folder, before anything is played: the folder must keep progress
// (unless the run keeps none) and this process must hold its lock. 0, or the exit code, the reason
// logged.
int ClaimDataFolder(const Options& options);

} // namespace sb
