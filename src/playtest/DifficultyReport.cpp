#include "src/playtest/DifficultyReport.h"

#include "engine/platform/AtomicFile.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace sb {

std::string DifficultyReport::Tally::WorstPlace() const {
    const auto worst = std::max_element(lostIn.begin(), lostIn.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    return worst == lostIn.end() ? std::string("-") : fmt::format("{} ({})", worst->first, worst->second);
}

void DifficultyReport::Add(const RunResult& run) {
    Tally& level = levels_[run.level];
    level.runs += 1;
    level.wins += run.won ? 1 : 0;
    level.ballsUsed += run.ballsUsed;
    level.machineGunBalls += run.machineGunBalls;
    level.time += run.gameTime;
    for (const SectionOutcome& s : run.sections) {
        if (s.ballsGiven > 0)
            level.ballsGiven += s.ballsGiven;
        Tally& section = sections_[s.sectionTemplate];
        section.runs += 1;
        section.wins += s.cleared ? 1 : 0;
        section.ballsUsed += s.ballsUsed;
        section.ballsGiven += std::max(0, s.ballsGiven);
        section.time += s.time;
        if (!s.cleared) {
            section.lostIn[run.reason] += 1;
            level.lostIn[s.sectionTemplate] += 1;
        }
    }
}

namespace {
std::string Ratio(double used, double given, int runs) {
    if (runs == 0)
        return "-";
    if (given <= 0)
        return fmt::format("{:.1f} / ∞", used / runs);
    return fmt::format("{:.1f} / {:.1f}", used / runs, given / runs);
}
} // namespace

std::string DifficultyReport::Markdown(const std::string& plotFile) const {
    std::string out = "# Difficulty report\n\n";
    if (!plotFile.empty())
        out += fmt::format("![win rate and balls by level]({})\n\n", plotFile);
    out +=
        "## Levels\n\n| level | runs | win rate | balls used / given | machine-gun balls | game time (s) | "
        "lost most in |\n";
    out += "| ---: | ---: | ---: | ---: | ---: | ---: | --- |\n";
    for (const auto& [level, t] : levels_)
        out += fmt::format("| {} | {} | {:.0f}% | {} | {:.1f} | {:.1f} | {} |\n", level, t.runs,
                           100 * t.WinRate(), Ratio(t.ballsUsed, t.ballsGiven, t.runs),
                           t.runs ? t.machineGunBalls / t.runs : 0.0, t.runs ? t.time / t.runs : 0.0,
                           t.WorstPlace());
    out += "\n## Section templates\n\n| section | played | cleared | balls used / given | time (s) | lost by "
           "|\n";
    out += "| --- | ---: | ---: | ---: | ---: | --- |\n";
    std::vector<std::pair<std::string, Tally>> sorted(sections_.begin(), sections_.end());
    // The hardest first: that is where a designer looks.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.WinRate() < b.second.WinRate(); });
    for (const auto& [name, t] : sorted)
        out += fmt::format("| {} | {} | {:.0f}% | {} | {:.1f} | {} |\n", name, t.runs, 100 * t.WinRate(),
                           Ratio(t.ballsUsed, t.ballsGiven, t.runs), t.runs ? t.time / t.runs : 0.0,
                           t.WorstPlace());
    return out;
}

namespace {
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width * height * 3), 255) {}
    void Set(int x, int y, std::array<std::uint8_t, 3> c) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        px[i] = c[0];
        px[i + 1] = c[1];
        px[i + 2] = c[2];
    }
    void Fill(int x0, int y0, int x1, int y1, std::array<std::uint8_t, 3> c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                Set(x, y, c);
    }
    // Digits from a 3x5 pixel font, scaled, for the axis labels.
    void Number(int x, int y, int value, int scale, std::array<std::uint8_t, 3> c) {
        static const char* glyphs[10] = {
            "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
            "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
        const std::string text = std::to_string(value);
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char* g = glyphs[text[k] - '0'];
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 3; ++gx)
                    if (g[gy * 3 + gx] == '1')
                        Fill(x + (static_cast<int>(k) * 4 + gx) * scale, y + gy * scale,
                             x + (static_cast<int>(k) * 4 + gx) * scale + scale - 1,
                             y + gy * scale + scale - 1, c);
        }
    }
};
} // namespace

bool DifficultyReport::WritePlot(const std::string& pngPath, std::string& error) const {
    const int columns = std::max<int>(1, static_cast<int>(levels_.size()));
    const int left = 50, right = 20, top = 20, bottom = 40;
    const int columnWidth = std::clamp(800 / columns, 6, 40);
    Canvas c(left + right + columns * columnWidth, 320);
    const int plotH = c.h - top - bottom;
    auto yOf = [&](double fraction) {
        return top + plotH - static_cast<int>(std::clamp(fraction, 0.0, 1.0) * plotH);
    };
    const std::array<std::uint8_t, 3> grid{225, 225, 225}, axis{60, 60, 60}, bar{76, 175, 80},
        dot{230, 120, 30};
    for (int q = 0; q <= 4; ++q) {
        c.Fill(left, yOf(q / 4.0), c.w - right, yOf(q / 4.0), grid);
        c.Number(8, yOf(q / 4.0) - 5, q * 25, 2, axis);
    }
    int i = 0;
    for (const auto& [level, t] : levels_) {
        const int x0 = left + i * columnWidth + 1, x1 = left + (i + 1) * columnWidth - 2;
        c.Fill(x0, yOf(t.WinRate()), x1, yOf(0), bar);
        if (t.ballsGiven > 0) {
            const int y = yOf(t.ballsUsed / t.ballsGiven);
            const int xm = (x0 + x1) / 2;
            c.Fill(xm - 3, y - 3, xm + 3, y + 3, dot);
        }
        if (columns <= 40 || level % 5 == 0)
            c.Number(x0, c.h - bottom + 8, level, columnWidth >= 16 ? 2 : 1, axis);
        ++i;
    }
    c.Fill(left, top, left, yOf(0), axis);
    c.Fill(left, yOf(0), c.w - right, yOf(0), axis);
    // Encoded in memory and written by us: stb's own file writer does not notice a full disk.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, c.w, c.h, 3, c.px.data(), c.w * 3)) {
        error = "cannot encode the plot " + pngPath;
        return false;
    }
    return WriteFileInPlace(pngPath, png, error);
}

} // namespace sb
