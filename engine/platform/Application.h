#pragma once

#include "engine/base/Reflect.h"
#include "engine/platform/SystemLanguage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace sb {

enum class RuntimePlatform { DESKTOP = 0, ANDROID = 1, IOS = 2 };

template <>
const EnumInfo& EnumInfoOf<RuntimePlatform>();

// What the game asks of the device it runs on: where its files live, its language, which platform.
class Application {
public:
    // The persistent data folder (saved record, stored preferences, analytics). Created when missing;
    // a folder that cannot be created is logged and still returned; CheckDataFolder says whether it
    // can keep progress.
    static const std::filesystem::path& DataFolder();
    // Replaces the default folder for the rest of the run (--data-dir). Empty goes back to the default.
    // A lock taken on the previous folder is released.
    static void SetDataFolder(const std::filesystem::path& folder);
    // The name of the program's own folder under the user's data folder. The engine knows no game:
    // the program sets it once at start, before the data folder is first read.
    static void SetFolderName(std::string name);
    static const std::string& FolderName();
    // Whether the data folder can keep progress: created when missing, it must be a folder (a link to
    // one is fine) in which a file can be written, replaced and removed as the saves do. False with
    // the reason when it cannot; the caller must then stop before anything is played, or play on a
    // throwaway folder, rather than let every save fail unseen.
    static bool CheckDataFolder(std::string& error);
    enum class LockResult { HELD, TAKEN, FAILED };
    // Makes this process the data folder's only writer until it exits; the error is logged when it
    // cannot. TAKEN: another process holds it. FAILED: the lock file cannot be made (a folder or a
    // link in its place): the game must stop too, since a lock that is not held guards nothing.
    static LockResult LockDataFolder();
    // $XDG_DATA_HOME/<folder name>, else <home>/.local/share/<folder name>. A relative XDG_DATA_HOME
    // is ignored, as the XDG rules ask; null or empty arguments count as unset.
    static std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);
    // A file of the data folder named by content or a script: nullopt unless `relative` is a plain
    // relative path that stays inside the folder (no "..", no root, not empty).
    static std::optional<std::filesystem::path> DataFile(std::string_view relative);

    // The frame rate the windowed driver paces to; 0 or less asks for the platform's default (60).
    // Headless runs never sleep and ignore it.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    // What a driver paces to: the target, or 60 when none is set, at most 1000.
    static double PacedFrameRate();

    // The device language, from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); Unknown when it
    // names no language we know.
    static SystemLanguage Language();
    // Pins the language (tests, a forced language); nullopt follows the environment again.
    static void SetLanguageOverride(std::optional<SystemLanguage> language);

    static constexpr RuntimePlatform Platform() {
#if defined(__ANDROID__)
        return RuntimePlatform::ANDROID;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
        return RuntimePlatform::IOS;
#else
        return RuntimePlatform::DESKTOP;
#endif
    }
    static constexpr bool IsMobilePlatform() {
        return Platform() != RuntimePlatform::DESKTOP;
    }
};

} // namespace sb
