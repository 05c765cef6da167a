#pragma once

#include "engine/base/Reflect.h"
#include "engine/platform/SystemLanguage.h"

#include <filesystem>
#include <optional>
#include <string>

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
    // a folder that cannot be created is logged and still returned, so the writes that follow fail
    // and log on their own.
    static const std::filesystem::path& DataFolder();
    // Replaces the default folder for the rest of the run (--data-dir). Empty goes back to the default.
    static void SetDataFolder(const std::filesystem::path& folder);
    // The name of the program's own folder under the user's data folder. The engine knows no game:
    // the program sets it once at start, before the data folder is first read.
    static void SetFolderName(std::string name);
    static const std::string& FolderName();
    // $XDG_DATA_HOME/<folder name>, else <home>/.local/share/<folder name>. A relative XDG_DATA_HOME
    // is ignored, as the XDG rules ask; null or empty arguments count as unset.
    static std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

    // The device language, from LANG; Unknown when it names no language we know.
    static SystemLanguage Language();
    // Pins the language (tests, a forced language); nullopt follows the environment again.
    static void SetLanguageOverride(std::optional<SystemLanguage> language);

    // The frame rate the game asks the windowed driver to keep (60 unless the game says otherwise).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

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
