// The desktop social service's file sits in the data folder, where anyone can edit it: whatever it
// holds, the service either starts empty (the file kept aside) or keeps boards and achievements within
// its bounds, and a score posted after it is saved and read back. Never a crash.
#include "src/meta/DesktopSocialService.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path folderPath;

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folderPath, ec);
}

// One folder for the whole run, emptied before each input and removed when the fuzzer exits.
const std::filesystem::path& Folder() {
    if (folderPath.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sb-fuzz-social-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folderPath = pattern;
        std::atexit(RemoveFolder);
    }
    return folderPath;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sb;
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = folder / DesktopSocialService::FileName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    DesktopSocialService service(file);
    const std::vector<std::string> ids = service.LeaderboardIds();
    if (ids.size() > DesktopSocialService::MaxLeaderboards)
        __builtin_trap();
    for (const std::string& id : ids) {
        const std::vector<std::int64_t> scores = service.Scores(id);
        if (scores.size() > DesktopSocialService::MaxScoresPerLeaderboard ||
            id.size() > DesktopSocialService::MaxIdLength)
            __builtin_trap();
        for (std::size_t i = 1; i < scores.size(); ++i)
            if (scores[i - 1] < scores[i])
                __builtin_trap(); // best first
    }
    if (service.AchievementProgress().size() > DesktopSocialService::MaxAchievements)
        __builtin_trap();
    for (const auto& [id, percent] : service.AchievementProgress())
        if (!(percent >= 0 && percent <= 100))
            __builtin_trap();

    bool posted = false;
    service.ReportScore("fuzz.best", INT64_MAX, [&](bool ok) { posted = ok; });
    if (posted && DesktopSocialService(file).Scores("fuzz.best").front() != INT64_MAX)
        __builtin_trap();
    return 0;
}
