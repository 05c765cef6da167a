#include "src/meta/JsonLinesAnalyticsSink.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace sb {

namespace fs = std::filesystem;

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(fs::path file, const Clock* clock)
    : file_(std::move(file)), clock_(clock ? clock : &systemClock_) {}

fs::path JsonLinesAnalyticsSink::RotatedFile() const {
    fs::path rotated = file_;
    rotated += ".1";
    return rotated;
}

void JsonLinesAnalyticsSink::Initialize() {
    // The file is opened per event; a broken one (a folder, a link or a FIFO in its place) is
    // reported once here.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file_, ec);
    if (fs::is_symlink(status))
        Log::Error("The analytics file " + file_.string() + " is a link; events will be dropped");
    else if (fs::exists(status) && !fs::is_regular_file(status))
        Log::Error("The analytics file " + file_.string() + " is not a file; events will be dropped");
}

void JsonLinesAnalyticsSink::DesignEvent(const std::string& id, std::optional<double> value) {
    const DateTime t = clock_->UtcNow();
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour,
                               t.minute, t.second);
    line["id"] = id;
    line["value"] =
        value && std::isfinite(*value) ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::string error;
    bool truncate = false;
    const std::optional<std::uintmax_t> size = RegularFileSize(file_, error);
    if (size && *size > 0 && *size + text.size() > RotateBytes) {
        std::error_code ec;
        fs::rename(file_, RotatedFile(), ec);
        if (ec) {
            // The file stays bounded even where it cannot be renamed: it starts again instead.
            Log::Warning("Cannot rotate the analytics file, starting it again: " + ec.message());
            truncate = true;
        }
    }
    // Only a regular file of our own is written: a link is not followed, a FIFO never blocks the game.
    if (!AppendToFile(file_, text, truncate, error)) {
        // Analytics must never disturb the game: one message, then quiet until a write works again.
        if (!failed_)
            Log::Warning("Cannot write the analytics file " + file_.string() + ": " + error);
        failed_ = true;
        return;
    }
    failed_ = false;
}

} // namespace sb
