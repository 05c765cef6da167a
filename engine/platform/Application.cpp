/*
 * Decides where the program keeps its files, checks and locks that folder, and holds run-wide
 * settings such as the language and the frame rate. All of it shares one process-wide AppState.
 * DataFolder works the path out through Resolve on the first request, creates the folder and keeps
 * the answer until SetDataFolder or SetFolderName clears the ready flag. CheckDataFolder,
 * LockDataFolder and DataFile all go through DataFolder, so names and overrides belong before
 * them.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FolderLock.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace sb {

namespace fs = std::filesystem;

namespace {

// Only until the program names its folder.
constexpr const char* UnnamedFolder = "app";

struct AppState {
    std::string folderName;
    fs::path overrideFolder;
    fs::path resolved;
    bool ready = false;
    std::optional<SystemLanguage> language;
    FolderLock lock;
    int targetFrameRate = -1;
};

AppState& State() {
    static AppState state;
    return state;
}

bool IsSet(const char* value) {
    return value && *value;
}

// The account's home when HOME is unset (some service managers start programs that way).
std::string HomeFromPasswd() {
    // sysconf gives -1 when it has no figure, and 16384 bytes stand in for it. found->pw_dir
    // points into this buffer, which is why the result leaves as a std::string copy.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        IsSet(found->pw_dir))
        return found->pw_dir;
    return {};
}

fs::path Resolve() {
    AppState& s = State();
    if (!s.overrideFolder.empty())
        return s.overrideFolder;
    const char* home = std::getenv("HOME");
    // Declared outside the if because home may point into it until DefaultDataFolder has read it.
    // An empty answer from HomeFromPasswd counts as unset there.
    std::string fallbackHome;
    if (!IsSet(home)) {
        fallbackHome = HomeFromPasswd();
        home = fallbackHome.c_str();
    }
    if (s.folderName.empty())
        Log::Warning(std::string("No folder name was set for the program's data; using '") + UnnamedFolder +
                     "'");
    fs::path folder = Application::DefaultDataFolder(std::getenv("XDG_DATA_HOME"), home);
    if (folder.empty()) {
        // current_path gives an empty path on failure, which leaves a relative folder such as
        // .app.
        std::error_code ec;
        folder = fs::current_path(ec) / ("." + Application::FolderName());
        Log::Error("No home folder to keep the game's data in; using " + folder.string());
    }
    return folder;
}

} // namespace

template <>
const EnumInfo& EnumInfoOf<RuntimePlatform>() {
    static const EnumInfo info{"RuntimePlatform", {{"DESKTOP", 0}, {"ANDROID", 1}, {"IOS", 2}}};
    return info;
}

fs::path Application::DefaultDataFolder(const char* xdgDataHome, const char* home) {
    if (IsSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / FolderName();
    if (IsSet(home))
        return fs::path(home) / ".local" / "share" / FolderName();
    return {};
}

std::optional<fs::path> Application::DataFile(std::string_view relative) {
    const fs::path path{std::string(relative)};
    // A NUL would end the name early in system calls, so the path opened would differ from the one
    // checked.
    if (relative.empty() || relative.find('\0') != std::string_view::npos || path.has_root_path())
        return std::nullopt;
    // Parts are checked one by one: saves/./a.txt passes, a/../b is refused although it would end
    // inside the folder, and ./ is refused because it names nothing.
    bool named = false;
    for (const fs::path& part : path) {
        if (part == "..")
            return std::nullopt;
        named = named || (part != "." && !part.empty());
    }
    if (!named)
        return std::nullopt;
    return DataFolder() / path;
}

const fs::path& Application::DataFolder() {
    AppState& s = State();
    if (!s.ready) {
        s.resolved = Resolve();
        // Set even when creating the folder fails, so the error is logged once and later calls
        // return the same path without trying again.
        s.ready = true;
        std::error_code ec;
        fs::create_directories(s.resolved, ec);
        if (ec || !fs::is_directory(s.resolved, ec))
            Log::Error("Cannot create the data folder " + s.resolved.string() + ": " +
                       (ec ? ec.message() : std::string("not a folder")));
    }
    return s.resolved;
}

bool Application::CheckDataFolder(std::string& error) {
    const fs::path& folder = DataFolder();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // A missing folder goes on to the next test, where the message can tell a dangling link from a
    // folder that was never made.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(status)) {
        const fs::file_status own = fs::symlink_status(folder, ec);
        error = folder.string() + (fs::is_symlink(own) ? " is a link to no folder"
                                   : fs::exists(own)   ? " is not a folder"
                                                       : " cannot be created");
        return false;
    }
    // The probe takes the saves' own road (a temporary, written, synced and renamed), so a folder
    // that passes takes a save.
    const fs::path probe = folder / ".write-probe";
    std::string writeError;
    if (!ReplaceFileAtomically(probe, "probe", writeError)) {
        error = "cannot write in " + folder.string() + " (" + writeError + ")";
        return false;
    }
    // remove returns false without an error when the probe is already gone, and that counts as a
    // failure as well.
    if (!fs::remove(probe, ec) || ec) {
        error = "cannot remove files in " + folder.string() + (ec ? " (" + ec.message() + ")" : "");
        return false;
    }
    return true;
}

Application::LockResult Application::LockDataFolder() {
    AppState& s = State();
    const fs::path& folder = DataFolder();
    if (s.lock.Held())
        return LockResult::HELD;
    std::string error;
    bool taken = false;
    if (s.lock.Acquire(folder, error, taken))
        return LockResult::HELD;
    if (taken) {
        Log::Error("Another game is running on the data folder " + folder.string() +
                   "; close it first (this one stops so as not to save over it)");
        return LockResult::TAKEN;
    }
    Log::Error("Cannot lock the data folder: " + error + " (" + (folder / FolderLock::FileName).string() +
               " must be a plain file)");
    return LockResult::FAILED;
}

void Application::SetDataFolder(const fs::path& folder) {
    AppState& s = State();
    // The lock belongs to the previous folder, so it goes before the path changes; LockDataFolder
    // must be called again for the new one.
    s.lock.Release();
    std::error_code ec;
    // Made absolute now, so a later change of working directory cannot move it: saves given in
    // /tmp stays /tmp/saves. An empty folder clears the override.
    s.overrideFolder = folder.empty() ? fs::path() : fs::absolute(folder, ec);
    if (ec)
        s.overrideFolder = folder;
    s.ready = false;
}

void Application::SetFolderName(std::string name) {
    AppState& s = State();
    s.folderName = std::move(name);
    s.ready = false;
}

const std::string& Application::FolderName() {
    static const std::string unnamed = UnnamedFolder;
    const AppState& s = State();
    return s.folderName.empty() ? unnamed : s.folderName;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}

double Application::PacedFrameRate() {
    const int target = State().targetFrameRate;
    // -1 and 0 give 60, 30 stays 30 and 5000 becomes 1000.
    return target <= 0 ? 60.0 : std::min(target, 1000);
}

SystemLanguage Application::Language() {
    if (State().language)
        return *State().language;
    return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

void Application::SetLanguageOverride(std::optional<SystemLanguage> language) {
    State().language = language;
}

} // namespace sb
