/*
 * Sums simulated runs into tallies and turns them into a Markdown report and two PNG plots. Add
 * files each run under its group and level, under its level alone, and under each section it went
 * through; the report and plots only read those three maps, so they show whatever was added before
 * the call. The maps are ordered, so levels come out ascending and names alphabetical. Plots are
 * drawn pixel by pixel on a Canvas, with Panel mapping values to rows, and WritePng encodes the
 * result and writes it to disk.
 */
#include "src/playtest/DifficultyReport.h"

#include "engine/platform/AtomicFile.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

namespace sb {

// The map is ordered by key and max_element keeps the first of equal maxima, so a tie goes to the
// alphabetically first name: {"a": 2, "b": 2} gives "a (2)". With nothing lost it gives "-".
std::string DifficultyReport::Tally::WorstPlace() const {
    const auto worst = std::max_element(lostIn.begin(), lostIn.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    return worst == lostIn.end() ? std::string("-") : fmt::format("{} ({})", worst->first, worst->second);
}

void DifficultyReport::Tally::AddRun(const RunResult& run) {
    runs += 1;
    wins += run.won ? 1 : 0;
    ballsUsed += run.ballsUsed;
    machineGunBalls += run.machineGunBalls;
    time += run.gameTime;
    // Run totals are taken as they stand, but the balls given have to be summed over the sections.
    // A section with zero or a negative count adds nothing, so it cannot pull the sum down. Each
    // uncleared section adds one to lostIn under its template.
    for (const SectionOutcome& s : run.sections) {
        if (s.ballsGiven > 0)
            ballsGiven += s.ballsGiven;
        if (!s.cleared)
            lostIn[s.sectionTemplate] += 1;
    }
}

// One run lands in several tallies, so the per-group tables and the all-groups plot stay in step
// only as long as both AddRun calls remain. Indexing a map creates a zeroed tally the first time a
// key is seen.
void DifficultyReport::Add(const RunResult& run, const std::string& group) {
    groups_[group][run.level].AddRun(run);
    levels_[run.level].AddRun(run);
    for (const SectionOutcome& s : run.sections) {
        // Here a "run" is one play of the section, so a template met twice in the same run counts
        // twice.
        Tally& section = sections_[s.sectionTemplate];
        section.runs += 1;
        section.wins += s.cleared ? 1 : 0;
        section.ballsUsed += s.ballsUsed;
        section.ballsGiven += std::max(0, s.ballsGiven);
        section.time += s.time;
        // In a section's tally lostIn is keyed by how the run ended, not by template as in AddRun.
        // That is why the same WorstPlace call fills the "lost by" column here and "lost most in"
        // in the level tables.
        if (!s.cleared)
            section.lostIn[run.reason] += 1;
    }
}

namespace {
// Both sums are divided by the runs: 30 used and 45 given over 3 runs print as "10.0 / 15.0". With
// no runs there is nothing to divide by, and a given sum of zero means no limited supply was
// counted, shown as ∞.
std::string Ratio(double used, double given, int runs) {
    if (runs == 0)
        return "-";
    if (given <= 0)
        return fmt::format("{:.1f} / ∞", used / runs);
    return fmt::format("{:.1f} / {:.1f}", used / runs, given / runs);
}
} // namespace

std::string DifficultyReport::Markdown(const std::string& plotFile, const std::string& groupPlotFile) const {
    std::string out = "# Difficulty report\n\n";
    std::string names;
    for (const auto& [group, levels] : groups_)
        names += (names.empty() ? "" : ", ") + group;
    out += fmt::format("Player groups: {}.\n\n", names.empty() ? std::string("none") : names);
    // The numbers go up only when a figure or table is printed, so leaving out the first plot
    // makes the group plot Figure 1 with no gap.
    int figure = 0, table = 0;
    if (!plotFile.empty())
        out += fmt::format("![win rate and balls by level]({})\n\n*Figure {}: win rate by level (green bars, "
                           "every group together) and balls used over balls given (orange dots); level "
                           "across, percent up.*\n\n",
                           plotFile, ++figure);
    if (!groupPlotFile.empty())
        out += fmt::format("![win rate and game time by level per player group]({})\n\n*Figure {}: win rate "
                           "(above, percent) and game time (below, seconds) against the level, one line per "
                           "player group, as the legend says.*\n\n",
                           groupPlotFile, ++figure);
    const std::string levelColumns =
        "Columns: the 0-based level index; runs played; the share won; balls used over balls given per run "
        "(given counts limited sections only); balls the machine gun fired per run, outside the supply; game "
        "time per run in seconds; the section template most runs were lost in.\n\n";
    // One table for each group. The table number carries on into the section table, which with two
    // groups becomes Table 3.
    for (const auto& [group, levels] : groups_) {
        out += fmt::format("## Table {}: levels, {}\n\n", ++table, group) + levelColumns;
        out += "| level | runs | win rate | balls used / given | machine-gun balls | game time (s) | "
               "lost most in |\n";
        out += "| ---: | ---: | ---: | ---: | ---: | ---: | --- |\n";
        for (const auto& [level, t] : levels)
            out += fmt::format("| {} | {} | {:.0f}% | {} | {:.1f} | {:.1f} | {} |\n", level, t.runs,
                               100 * t.WinRate(), Ratio(t.ballsUsed, t.ballsGiven, t.runs),
                               t.runs ? t.machineGunBalls / t.runs : 0.0, t.runs ? t.time / t.runs : 0.0,
                               t.WorstPlace());
        out += "\n";
    }
    out += fmt::format("## Table {}: section templates, every group together\n\n", ++table);
    out +=
        "Columns: the template; times it was played; the share cleared; balls used over balls given per "
        "play; seconds per play; how runs ended there when it was not cleared. The hardest come first.\n\n";
    out += "| section | played | cleared | balls used / given | time (s) | lost by |\n";
    out += "| --- | ---: | ---: | ---: | ---: | --- |\n";
    // Copied into a vector because a map cannot be put in another order. The copy starts in name
    // order and the sort is stable, so templates with equal win rates stay alphabetical.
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
// An RGB image held as three bytes a pixel, row after row from the top left, and white to begin
// with. WritePng relies on this layout having no padding between rows.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width * height * 3), 255) {}
    // Anything off the canvas is dropped here, which lets the other drawing methods pass
    // coordinates beyond the edge without checking them.
    void Set(int x, int y, std::array<std::uint8_t, 3> c) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        // On a canvas 560 wide, pixel (10, 2) starts at byte (2 * 560 + 10) * 3 = 3390. The casts
        // come before the multiplication so that it is done in size_t.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        px[i] = c[0];
        px[i + 1] = c[1];
        px[i + 2] = c[2];
    }
    // Corners may come in either order and both are included, so equal y values give a line one
    // pixel thick; Panel draws its grid and axes that way.
    void Fill(int x0, int y0, int x1, int y1, std::array<std::uint8_t, 3> c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                Set(x, y, c);
    }
    // Text in a 3x5 pixel font, scaled; letters are drawn as capitals.
    int Text(int x, int y, std::string_view text, int scale, std::array<std::uint8_t, 3> c) {
        // Each character takes a cell four font pixels wide: three for the glyph and one for the
        // gap. The returned x is therefore where further text would go on, and the legends use it
        // to place their next entry.
        for (char ch : text) {
            const char* g = Glyph(ch);
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 3; ++gx)
                    if (g[gy * 3 + gx] == '1')
                        Fill(x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                             y + gy * scale + scale - 1, c);
            x += 4 * scale;
        }
        return x;
    }
    // Has to match the advance in Text, gap after the last character included: "LEVEL" at scale 2
    // is 5 * 4 * 2 = 40 pixels.
    static int TextWidth(std::string_view text, int scale) {
        return static_cast<int>(text.size()) * 4 * scale;
    }
    void Number(int x, int y, int value, int scale, std::array<std::uint8_t, 3> c) {
        Text(x, y, std::to_string(value), scale, c);
    }
    // A line two pixels wide.
    void Line(int x0, int y0, int x1, int y1, std::array<std::uint8_t, 3> c) {
        // Stepping along the longer side leaves no holes in the line. From (0, 0) to (10, 4) there
        // are 10 steps, and step 5 falls on (5, 2). When both ends are the same point steps is 0,
        // and the checks below avoid dividing by it.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
            const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
            Fill(x, y, x + 1, y + 1, c);
        }
    }
    // A glyph is 15 characters, five rows of three from the top, where '1' is an inked pixel. Text
    // indexes all 15, so a new glyph must have the full length.
    static const char* Glyph(char ch) {
        static const char* digits[10] = {
            "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
            "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
        static const char* letters[26] = {
            "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111",
            "111100110100100", "011100101101011", "101101111101101", "111010010010111", "001001001101010",
            "101101110101101", "100100100100111", "101111111101101", "110101101101101", "010101101101010",
            "110101110100100", "010101101111011", "110101110101101", "011100010001110", "111010010010010",
            "101101101101111", "101101101101010", "101101111111101", "101101010101101", "101101010010010",
            "111001010100111"};
        if (ch >= '0' && ch <= '9')
            return digits[ch - '0'];
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (ch >= 'A' && ch <= 'Z')
            return letters[ch - 'A'];
        switch (ch) {
        case '%':
            return "101001010100101";
        case '(':
            return "010100100100010";
        case ')':
            return "010001001001010";
        case '-':
            return "000000111000000";
        case '/':
            return "001001010100100";
        case ':':
            return "000010000010000";
        case '.':
            return "000000000000010";
        case ',':
            return "000000000010100";
        // A character without a glyph, the space among them, is drawn blank but still takes its
        // cell, which keeps TextWidth right.
        default:
            return "000000000000000";
        }
    }
};
} // namespace

namespace {
bool WritePng(const Canvas& c, const std::string& pngPath, std::string& error) {
    // Encoded in memory and written by us: stb's own file writer does not notice a full disk.
    std::string png;
    // Captures nothing, as stb wants a plain function pointer; the string comes in through the
    // context argument instead. Appending keeps the bytes in order however many pieces they arrive
    // in.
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

constexpr std::array<std::uint8_t, 3> Grid{225, 225, 225}, Axis{60, 60, 60};

// A frame with horizontal grid lines and the y values at its left, the x label below.
struct Panel {
    int left, top, width, height;
    double yMax;
    // Pixel rows grow downwards, so the value is taken off the bottom edge. With top 60, height
    // 260 and yMax 100, the value 25 gives 60 + 260 - 65 = 255. Values outside 0 to yMax are held
    // at the frame's edge, and yMax must be above zero.
    int Y(double value) const {
        return top + height - static_cast<int>(std::clamp(value / yMax, 0.0, 1.0) * height);
    }
    void Draw(Canvas& c, const std::string& yLabel, int yStep) const {
        // yStep must be positive or the loop would not end. The numbers are set right-aligned 8
        // pixels left of the axis, and since digits at scale 2 are 10 pixels high, moving up by 5
        // centres them on the grid line.
        for (int v = 0; v <= static_cast<int>(yMax); v += yStep) {
            c.Fill(left, Y(v), left + width, Y(v), Grid);
            c.Number(left - 8 - Canvas::TextWidth(std::to_string(v), 2), Y(v) - 5, v, 2, Axis);
        }
        // The axes come after the grid so that they cover it where the two meet.
        c.Fill(left, top, left, top + height, Axis);
        c.Fill(left, top + height, left + width, top + height, Axis);
        c.Text(left, top - 16, yLabel, 2, Axis);
    }
};

// Which levels get a number under the axis, so the numbers never run into each other.
bool Labelled(int count, int level) {
    // Up to 30 columns all are numbered, up to 60 those divisible by 5, beyond that those
    // divisible by 10. The test is on the level itself and not its column, so the numbers shown
    // are round ones.
    return count <= 30 || level % (count <= 60 ? 5 : 10) == 0;
}
} // namespace

bool DifficultyReport::WritePlot(const std::string& pngPath, std::string& error) const {
    // At least one column, so an empty report still gives a valid picture and the division below
    // has no zero.
    const int columns = std::max<int>(1, static_cast<int>(levels_.size()));
    const int left = 60, right = 20, top = 60, bottom = 80;
    // 20 levels get the full 40 pixels each and 100 levels get 8. At 200 the share would be 4, so
    // the lower bound of 6 applies and the image grows wider instead.
    const int columnWidth = std::clamp(800 / columns, 6, 40);
    Canvas c(std::max(left + right + columns * columnWidth, 560), 400);
    const Panel panel{left, top, columns * columnWidth, c.h - top - bottom, 100};
    const std::array<std::uint8_t, 3> bar{76, 175, 80}, dot{230, 120, 30};
    c.Text(left, 10, "WIN RATE AND BALLS USED BY LEVEL", 2, Axis);
    panel.Draw(c, "PERCENT", 25);
    int i = 0;
    for (const auto& [level, t] : levels_) {
        // Columns are packed by position in the map, so a level that was never played leaves no
        // gap. The insets keep two empty pixels between neighbouring bars.
        const int x0 = left + i * columnWidth + 1, x1 = left + (i + 1) * columnWidth - 2;
        c.Fill(x0, panel.Y(100 * t.WinRate()), x1, panel.Y(0), bar);
        // Without a limited supply there is no ratio to show, so the dot is left out. A ratio
        // above 100 percent is held at the top of the panel by Y.
        if (t.ballsGiven > 0) {
            const int y = panel.Y(100 * t.ballsUsed / t.ballsGiven);
            const int xm = (x0 + x1) / 2;
            c.Fill(xm - 3, y - 3, xm + 3, y + 3, dot);
        }
        if (Labelled(columns, level))
            c.Number(x0, panel.Y(0) + 8, level, columnWidth >= 16 ? 2 : 1, Axis);
        ++i;
    }
    c.Text(left + panel.width / 2 - Canvas::TextWidth("LEVEL", 2) / 2, panel.Y(0) + 26, "LEVEL", 2, Axis);
    // The legend.
    const int ly = c.h - 24;
    c.Fill(left, ly, left + 14, ly + 10, bar);
    int x = c.Text(left + 20, ly, "WIN RATE", 2, Axis) + 24;
    c.Fill(x + 4, ly + 2, x + 10, ly + 8, dot);
    c.Text(x + 20, ly, "BALLS USED / GIVEN", 2, Axis);
    return WritePng(c, pngPath, error);
}

bool DifficultyReport::WriteGroupPlot(const std::string& pngPath, std::string& error) const {
    // Every level that any group played, so all groups share one x axis even when they played
    // different levels.
    std::set<std::int32_t> levelSet;
    double longest = 0;
    for (const auto& [group, levels] : groups_)
        for (const auto& [level, t] : levels) {
            levelSet.insert(level);
            if (t.runs)
                longest = std::max(longest, t.time / t.runs);
        }
    const std::vector<std::int32_t> levels(levelSet.begin(), levelSet.end());
    const int count = std::max<int>(1, static_cast<int>(levels.size()));
    const int left = 70, right = 20, columnWidth = std::clamp(800 / count, 6, 40);
    const int width = count * columnWidth;
    Canvas c(std::max(left + right + width, 600), 640);
    // Seconds rounded up to a whole step of the grid.
    const int timeStep = longest > 200 ? 60 : longest > 60 ? 30 : 10;
    const double timeMax = std::max(1.0, std::ceil(longest / timeStep)) * timeStep;
    const Panel rate{left, 70, width, 200, 100}, time{left, 330, width, 200, timeMax};
    c.Text(left, 10, "WIN RATE AND GAME TIME BY LEVEL, PER PLAYER GROUP", 2, Axis);
    rate.Draw(c, "WIN RATE (PERCENT)", 25);
    time.Draw(c, "GAME TIME PER RUN (SECONDS)", timeStep);
    const std::array<std::array<std::uint8_t, 3>, 4> colours{
        {{33, 150, 243}, {230, 81, 0}, {56, 142, 60}, {142, 36, 170}}};
    // Finds the level's place in the sorted list and returns the middle of that column. The list
    // was collected from these same tallies, so the search finds an exact match.
    const auto xOf = [&](std::int32_t level) {
        const auto at = std::lower_bound(levels.begin(), levels.end(), level) - levels.begin();
        return left + static_cast<int>(at) * columnWidth + columnWidth / 2;
    };
    std::size_t g = 0;
    int legendX = left;
    for (const auto& [group, tallies] : groups_) {
        // The colours repeat after four groups, so a fifth would share the first one's.
        const auto colour = colours[g++ % colours.size()];
        for (const Panel* panel : {&rate, &time}) {
            // -1 stands for "no point yet", which cannot be mistaken for a real x because columns
            // start at the left margin. It is reset for each panel so that no line runs from one
            // panel into the other.
            int px = -1, py = -1;
            for (const auto& [level, t] : tallies) {
                // The panel's address tells which quantity to plot; both panels go through the
                // same drawing code.
                const double v = panel == &rate ? 100 * t.WinRate() : (t.runs ? t.time / t.runs : 0);
                const int x = xOf(level), y = panel->Y(v);
                if (px >= 0)
                    c.Line(px, py, x, y, colour);
                c.Fill(x - 2, y - 2, x + 2, y + 2, colour);
                px = x;
                py = y;
            }
        }
        c.Fill(legendX, c.h - 26, legendX + 14, c.h - 16, colour);
        legendX = c.Text(legendX + 20, c.h - 26, group, 2, Axis) + 24;
    }
    // Runs over the levels and not over count, which is 1 even when there are none.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (Labelled(count, levels[static_cast<std::size_t>(i)]))
            for (const Panel* panel : {&rate, &time})
                c.Number(left + i * columnWidth + 1, panel->Y(0) + 8, levels[static_cast<std::size_t>(i)],
                         columnWidth >= 16 ? 2 : 1, Axis);
    c.Text(left + width / 2 - Canvas::TextWidth("LEVEL", 2) / 2, time.Y(0) + 26, "LEVEL", 2, Axis);
    return WritePng(c, pngPath, error);
}

} // namespace sb
