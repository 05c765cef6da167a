#pragma once

#include "engine/render/RenderFrame.h"

#include <optional>
#include <string>
#include <vector>

namespace sb {

// What a second of frames cost: frame-time percentiles and the heaviest frame's draw calls and
// triangles.
struct FrameStatsSummary {
    int frames = 0;
    double p50 = 0, p95 = 0, p99 = 0; // milliseconds
    std::int64_t drawCalls = 0, triangles = 0;

    std::string ToString() const;
};

// Collects frames and hands back a summary once every `period` seconds of the frames' own time.
class FrameStats {
public:
    explicit FrameStats(double period = 1.0) : period_(period) {}

    // One frame that took `seconds` and drew what `stats` counts; a summary when a period ends.
    std::optional<FrameStatsSummary> Add(double seconds, const RenderStats& stats);

    // Nearest-rank percentile (0 < p <= 100) of the samples; 0 with none. Reorders them.
    static double Percentile(std::vector<double>& samples, double p);

private:
    double period_;
    double elapsed_ = 0;
    std::vector<double> times_;
    std::int64_t drawCalls_ = 0, triangles_ = 0;
};

} // namespace sb
