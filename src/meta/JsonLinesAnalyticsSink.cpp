#include "src/meta/JsonLinesAnalyticsSink.h"

#include "engine/base/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>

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
    // The file is opened per event; a broken one (a folder in its place) is reported once here.
    std::error_code ec;
    if (fs::exists(file_, ec) && !fs::is_regular_file(file_, ec))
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

    std::error_code ec;
    const std::uintmax_t size = fs::is_regular_file(file_, ec) ? fs::file_size(file_, ec) : 0;
    std::ios::openmode mode = std::ios::binary | std::ios::app;
    if (!ec && size > 0 && size + text.size() > RotateBytes) {
        fs::rename(file_, RotatedFile(), ec);
        if (ec) {
            // The file stays bounded even where it cannot be renamed: it starts again instead.
            Log::Warning("Cannot rotate the analytics file, starting it again: " + ec.message());
            mode = std::ios::binary | std::ios::trunc;
        }
    }
    std::ofstream out(file_, mode);
    out << text;
    out.flush();
    if (!out) {
        // Analytics must never disturb the game: one message, then quiet until a write works again.
        if (!failed_)
            Log::Warning("Cannot write the analytics file " + file_.string());
        failed_ = true;
        return;
    }
    failed_ = false;
}

} // namespace sb
