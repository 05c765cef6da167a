/*
 * Runs the game binary through a shell, keeps what it prints, and measures the pictures it writes.
 * A ScenarioFolder builds the arguments and RunGame executes them, splitting the output into JSON
 * dumps that the lookups in GameRun search. A dump's rectangle then selects the pixels that
 * Picture counts, each count going through one clipped loop. Failed lookups and unreadable
 * pictures give empty values, so a test can go on to report its other checks.
 */
#include "tests/scenarios/support/ScenarioRun.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sb::scenario {

// A missing or malformed rectangle becomes the empty box, whose area is 0. The casts drop the
// fraction, so an edge at 10.9 lands on pixel 10.
Box RectOf(const Json& dump) {
    if (!dump.is_object() || !dump.contains("screenRect") || !dump["screenRect"].is_array() ||
        dump["screenRect"].size() != 4)
        return {};
    const Json& r = dump["screenRect"];
    return {static_cast<int>(r[0].get<double>()), static_cast<int>(r[1].get<double>()),
            static_cast<int>(r[2].get<double>()), static_cast<int>(r[3].get<double>())};
}

// There is no bounds check, so x and y must lie in the picture; the counting methods ensure it by
// clipping first. With w 540 and 3 channels, pixel (2, 1) starts at byte (540 + 2) * 3 = 1626.
Rgb Picture::At(int x, int y) const {
    const unsigned char* p = pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                              static_cast<std::size_t>(x)) *
                                                 static_cast<std::size_t>(channels);
    return {p[0], p[1], p[2]};
}

int Picture::Alpha(int x, int y) const {
    if (channels < 4)
        return 255;
    return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                      4 +
                  3];
}

// A box wholly outside comes back inverted rather than empty: left 600, right 700 on a 540 wide
// picture gives left 600, right 540. The loops in Each then simply run zero times.
Box Picture::Clip(const Box& b) const {
    return {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, w), std::min(b.bottom, h)};
}

namespace {

// The sum of the channels' differences: how far apart two colours are.
int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Calls f on every pixel of the clipped box; returns how many there were.
template <class F>
int Each(const Picture& pic, const Box& box, F&& f) {
    const Box b = pic.Clip(box);
    int all = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x, ++all)
            f(pic.At(x, y), x, y);
    return all;
}

// An empty box gives 0 instead of a division by zero, so a check for a minimum share fails on it
// while a check for a maximum share holds.
double Ratio(int n, int all) {
    return all > 0 ? static_cast<double>(n) / all : 0;
}

} // namespace

int Picture::Near(const Box& b, const Rgb& c, int tolerance) const {
    int n = 0;
    Each(*this, b, [&](const Rgb& p, int, int) { n += Distance(p, c) <= tolerance ? 1 : 0; });
    return n;
}

double Picture::Share(const Box& b, const Rgb& c, int tolerance) const {
    int n = 0;
    const int all = Each(*this, b, [&](const Rgb& p, int, int) { n += Distance(p, c) <= tolerance ? 1 : 0; });
    return Ratio(n, all);
}

// Strictly farther, where Near includes the tolerance itself: for the same arguments the two
// counts add up to the clipped box's pixels.
int Picture::Differing(const Box& b, const Rgb& c, int tolerance) const {
    int n = 0;
    Each(*this, b, [&](const Rgb& p, int, int) { n += Distance(p, c) > tolerance ? 1 : 0; });
    return n;
}

double Picture::ShareDiffering(const Box& b, const Rgb& c, int tolerance) const {
    int n = 0;
    const int all = Each(*this, b, [&](const Rgb& p, int, int) { n += Distance(p, c) > tolerance ? 1 : 0; });
    return Ratio(n, all);
}

Rgb Picture::Background(const Box& b) const {
    // 32 levels a channel, counted flat (a map per pixel is slow on a tall phone's screens under the
    // sanitizers); ties go to the lowest colour.
    std::vector<int> counts(32 * 32 * 32, 0);
    // One counter per colour cell: {27, 36, 80} falls in 3 * 1024 + 4 * 32 + 10 = 3210, which is
    // turned back below into {24, 32, 80}. Rounding down costs at most 7 a channel, 21 in
    // Distance, so a tolerance must stay above that for a flat background not to count as text.
    Each(*this, b, [&](const Rgb& p, int, int) {
        ++counts[static_cast<std::size_t>(p[0] / 8) * 1024 + static_cast<std::size_t>(p[1] / 8) * 32 +
                 static_cast<std::size_t>(p[2] / 8)];
    });
    std::size_t best = 0;
    for (std::size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return {static_cast<int>(best / 1024) * 8, static_cast<int>(best / 32 % 32) * 8,
            static_cast<int>(best % 32) * 8};
}

int Picture::TextPixels(const Box& b, int tolerance) const {
    return Differing(b, Background(b), tolerance);
}

double Picture::TextShare(const Box& b, int tolerance) const {
    return ShareDiffering(b, Background(b), tolerance);
}

std::size_t Picture::Colours(const Box& b) const {
    std::set<Rgb> seen;
    Each(*this, b, [&](const Rgb& p, int, int) { seen.insert({p[0] / 16, p[1] / 16, p[2] / 16}); });
    return seen.size();
}

// Clipped to both pictures, the other's here and this one's in Each, so both reads stay in range.
// Pixels that just one of them has are not counted as changed.
int Picture::Changed(const Picture& other, const Box& b, int tolerance) const {
    int n = 0;
    Each(*this, other.Clip(b),
         [&](const Rgb& p, int x, int y) { n += Distance(p, other.At(x, y)) > tolerance ? 1 : 0; });
    return n;
}

Picture LoadPicture(const fs::path& file, int channels) {
    Picture pic;
    pic.channels = channels;
    int inFile = 0;
    // stb_image converts to the requested channel count, so the stride is `channels` whatever the
    // file holds; the file's own count is not used.
    if (unsigned char* data = stbi_load(file.string().c_str(), &pic.w, &pic.h, &inFile, channels)) {
        pic.pixels.assign(data, data + static_cast<std::size_t>(pic.w) * static_cast<std::size_t>(pic.h) *
                                           static_cast<std::size_t>(channels));
        stbi_image_free(data);
    } else {
        // Zero sizes make Clip leave nothing of a box, so the counts on an unread picture are 0
        // and never touch the empty pixel vector.
        pic.w = pic.h = 0;
    }
    return pic;
}

namespace {

bool Matches(const Json& dump, std::string_view name) {
    return dump.value("path", std::string()) == name || dump.value("type", std::string()) == name;
}

const Json& Nth(const std::vector<const Json*>& found, int nth, std::string_view what,
                const std::string& output) {
    // Static because a reference to it is returned. The other results point into the run's own
    // dumps, so they last only as long as that vector is unchanged.
    static const Json none;
    if (nth == GameRun::Last && !found.empty())
        return *found.back();
    if (nth >= 0 && static_cast<std::size_t>(nth) < found.size())
        return *found[static_cast<std::size_t>(nth)];
    // A non-fatal failure: the test is marked failed but carries on with the null, which RectOf
    // turns into an empty box.
    ADD_FAILURE() << "no dump " << (nth == GameRun::Last ? std::string("at all") : "#" + std::to_string(nth))
                  << " of " << what << " (" << found.size() << " found)\n"
                  << output;
    return none;
}

} // namespace

const Json& GameRun::Dump(std::string_view name, int nth) const {
    std::vector<const Json*> found;
    for (const Json& d : dumps)
        if (Matches(d, name))
            found.push_back(&d);
    return Nth(found, nth, name, output);
}

const Json& GameRun::Dump(std::string_view path, std::string_view type, int nth) const {
    std::vector<const Json*> found;
    for (const Json& d : dumps)
        if (d.value("path", std::string()) == path && d.value("type", std::string()) == type)
            found.push_back(&d);
    return Nth(found, nth, std::string(path) + " " + std::string(type), output);
}

const Json& GameRun::DumpAt(double at, std::string_view name, int nth) const {
    std::vector<const Json*> found;
    // Times are compared within a microsecond rather than exactly, and dumps without a numeric
    // time are passed over.
    for (const Json& d : dumps)
        if (d.contains("at") && d["at"].is_number() && std::abs(d["at"].get<double>() - at) < 1e-6 &&
            Matches(d, name))
            found.push_back(&d);
    return Nth(found, nth, std::string(name) + " at " + std::to_string(at), output);
}

int GameRun::Count(std::string_view text) const {
    int n = 0;
    // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++n;
    return n;
}

GameRun RunGame(const std::string& args, const fs::path& cwd, const std::string& env) {
    GameRun run;
    std::string command;
    if (!cwd.empty())
        command = "cd " + cwd.string() + " && ";
    // Placed after the "cd", the variables are set for the game's command alone. Its error stream
    // is merged into the same pipe, so log lines and dumps share one output.
    if (!env.empty())
        command += env + " ";
    command += std::string(SB_GAME_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    // Read in blocks rather than lines: a dump may be longer than any line buffer.
    std::array<char, 65536> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.output.append(buffer.data(), n);
    // The pipe is read to its end before this waits for the shell. The code stays -1 if that shell
    // was ended by a signal.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (std::size_t start = 0; start < run.output.size();) {
        std::size_t end = run.output.find('\n', start);
        if (end == std::string::npos)
            end = run.output.size();
        // Only lines starting with a brace are tried. Parsing without exceptions gives a discarded
        // value for a broken line, which is not an object and so is skipped.
        if (run.output[start] == '{')
            if (Json j = Json::parse(run.output.begin() + static_cast<std::ptrdiff_t>(start),
                                     run.output.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
                j.is_object())
                run.dumps.push_back(std::move(j));
        start = end + 1;
    }
    return run;
}

ScenarioFolder::ScenarioFolder(const std::string& name)
    : path_(fs::temp_directory_path() / ("sb-" + name + "-" + std::to_string(::getpid()))) {
    std::error_code ec;
    fs::remove_all(path_, ec);
    // Creates the parent folder as well. Unlike the removal above, which ignores errors, a failure
    // here throws.
    fs::create_directories(Data());
}

ScenarioFolder::~ScenarioFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Running from the folder puts files the game writes by relative name where Load looks for them.
// Nothing is cleared between runs, so a later one sees the data an earlier one left.
GameRun ScenarioFolder::Run(const std::string& args, const std::string& env) const {
    return RunGame("--data-dir " + Data().string() + " " + args, path_, env);
}

GameRun ScenarioFolder::RunScript(const std::string& script, const std::string& args,
                                  const std::string& env) const {
    const fs::path file =
        fs::path(script).is_absolute() ? fs::path(script) : fs::path(SB_SCENARIO_DIR) / script;
    return Run("--headless " + args + " --script " + file.string(), env);
}

Json ScenarioFolder::ReadJson(const std::string& relative) const {
    std::ifstream in(path_ / relative);
    // A missing or malformed file yields a discarded value, not an exception, so callers must
    // check what they got.
    return Json::parse(in, nullptr, false);
}

} // namespace sb::scenario
