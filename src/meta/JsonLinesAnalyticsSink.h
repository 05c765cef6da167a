#pragma once

#include "engine/base/Clock.h"
#include "src/meta/AnalyticsSink.h"

#include <cstdint>
#include <filesystem>

namespace sb {

// Design events as JSON lines (time, id, value) appended to a file of the data folder. Past its size
// limit the file is rotated: it becomes the one ".1" copy kept, and a fresh file begins.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::uintmax_t RotateBytes = 1024 * 1024;

    // `clock` gives the events' UTC time; the system clock when null.
    explicit JsonLinesAnalyticsSink(std::filesystem::path file, const Clock* clock = nullptr);

    void Initialize() override;
    void DesignEvent(const std::string& id, std::optional<double> value = std::nullopt) override;

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path RotatedFile() const;

private:
    std::filesystem::path file_;
    SystemClock systemClock_;
    const Clock* clock_;
    bool failed_ = false;
};

} // namespace sb
