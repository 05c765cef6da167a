/*
 * Gathers frame times in milliseconds and the peak draw counts until the summed seconds reach the
 * period, then returns one summary and starts again from nothing.
 */
#include "engine/render/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sb {

std::string FrameStatsSummary::ToString() const {
    return fmt::format("frames {} | frame ms p50 {:.2f} p95 {:.2f} p99 {:.2f} | draw calls {} | triangles {}",
                       frames, p50, p95, p99, drawCalls, triangles);
}

double FrameStats::Percentile(std::vector<double>& samples, double p) {
    if (samples.empty())
        return 0;
    // For 60 samples p99 gives ceil(59.4) = 60, so index 59, the slowest frame. Raising the rank
    // to 1 keeps p = 0 from wrapping below index 0.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(samples.size()));
    const std::size_t k = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(k), samples.end());
    return samples[k];
}

std::optional<FrameStatsSummary> FrameStats::Add(double seconds, const RenderStats& stats) {
    times_.push_back(seconds * 1000.0);
    drawCalls_ = std::max(drawCalls_, stats.drawCalls);
    triangles_ = std::max(triangles_, stats.triangles);
    elapsed_ += seconds;
    if (elapsed_ < period_)
        return std::nullopt;
    FrameStatsSummary s;
    s.frames = static_cast<int>(times_.size());
    s.p50 = Percentile(times_, 50);
    s.p95 = Percentile(times_, 95);
    s.p99 = Percentile(times_, 99);
    s.drawCalls = drawCalls_;
    s.triangles = triangles_;
    times_.clear();
    drawCalls_ = triangles_ = 0;
    // Overshoot is dropped: at period 1, frames of 0.6 s report after 1.2 s and the next period
    // starts at 0.
    elapsed_ = 0;
    return s;
}

} // namespace sb
