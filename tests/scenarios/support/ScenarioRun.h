#pragma once

// What the scenario tests share: the real binary run on arguments in a folder of the test's own, its
// output and JSON dump lines gathered, and the pictures it writes read back and checked inside the
// rectangles those dumps give.
#include "engine/assets/Json.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sb::scenario {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;

// Picture pixels [left, top, right, bottom), top-left origin, as a dump's "screenRect" gives them.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int Area() const { return Width() * Height(); }
    bool Inside(const Box& outer) const {
        return left >= outer.left && top >= outer.top && right <= outer.right && bottom <= outer.bottom;
    }
};

// The dump's "screenRect" (pixels truncated, as they are drawn); an empty box when it has none.
Box RectOf(const Json& dump);

// A picture the binary wrote, rows top-down as in the file; w and h stay 0 when it cannot be read.
struct Picture {
    int w = 0, h = 0, channels = 3;
    std::vector<unsigned char> pixels;

    Rgb At(int x, int y) const;
    int Alpha(int x, int y) const; // 255 when loaded without alpha
    // Pixels of the box (clipped to the picture) within `tolerance` of a colour, or their share of it.
    int Near(const Box& b, const Rgb& c, int tolerance = 40) const;
    double Share(const Box& b, const Rgb& c, int tolerance = 40) const;
    // Pixels of the box farther than `tolerance` from a colour, or their share of it.
    int Differing(const Box& b, const Rgb& c, int tolerance = 40) const;
    double ShareDiffering(const Box& b, const Rgb& c, int tolerance = 40) const;
    // The box's most common colour (each channel to a multiple of 8): the background a text is on.
    Rgb Background(const Box& b) const;
    // The strokes of a text drawn in the box: pixels farther than `tolerance` from its background.
    int TextPixels(const Box& b, int tolerance = 60) const;
    double TextShare(const Box& b, int tolerance = 60) const;
    // Distinct colours (each channel to 16 levels) in the box: a picture rather than a flat square.
    std::size_t Colours(const Box& b) const;
    // Pixels of the box that differ from the other picture's by more than `tolerance`.
    int Changed(const Picture& other, const Box& b, int tolerance = 30) const;
    Box Clip(const Box& b) const;
};

// Reads a PNG with 3 (RGB) or 4 (RGBA) channels.
Picture LoadPicture(const fs::path& file, int channels = 3);

// One run of the binary: its exit status (-1 when it did not exit by itself), everything it printed,
// and the lines of it that are JSON objects, however long.
struct GameRun {
    int exitCode = -1;
    std::string output;
    std::vector<Json> dumps;

    static constexpr int Last = -1;
    // The nth dump (from 0, or Last) whose path or component type is `name`; a test failure and a null
    // when there is none.
    const Json& Dump(std::string_view name, int nth = 0) const;
    // The nth dump of that object and component type.
    const Json& Dump(std::string_view path, std::string_view type, int nth) const;
    // The nth dump of `name` (path or type) taken `at` seconds into the script.
    const Json& DumpAt(double at, std::string_view name, int nth = 0) const;
    Box RectOf(std::string_view name, int nth = 0) const { return scenario::RectOf(Dump(name, nth)); }
    // How many times the output holds `text`.
    int Count(std::string_view text) const;
};

// Runs the game binary with `args` (words of our own, no shell quoting needed) from `cwd` (the test's
// working folder when empty), `env` (NAME=value words) set for it.
GameRun RunGame(const std::string& args, const fs::path& cwd = {}, const std::string& env = {});

// A folder of the test's own under the temporary folder, named after the test and the process, emptied
// first (an earlier run with the same process id may have left a career there), with an empty "data"
// folder for the saved record; removed with the object.
class ScenarioFolder {
public:
    explicit ScenarioFolder(const std::string& name);
    ~ScenarioFolder();
    ScenarioFolder(const ScenarioFolder&) = delete;
    ScenarioFolder& operator=(const ScenarioFolder&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path Data() const { return path_ / "data"; }
    fs::path operator/(const std::string& file) const { return path_ / file; }
    // The game run from this folder on its data folder.
    GameRun Run(const std::string& args, const std::string& env = {}) const;
    // The game run headless on a script: one of this test folder's by name, or any at an absolute path.
    GameRun RunScript(const std::string& script, const std::string& args = {},
                      const std::string& env = {}) const;
    Picture Load(const std::string& file, int channels = 3) const {
        return LoadPicture(path_ / file, channels);
    }
    Json ReadJson(const std::string& relative) const;

private:
    fs::path path_;
};

} // namespace sb::scenario
