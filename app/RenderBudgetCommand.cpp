/*
 * Plays section templates with a bot while a GL device draws each frame, and keeps the heaviest
 * frames of each section. RunRenderBudget opens the window, the device and the content once, then
 * runs Simulate for one section after another; its afterFrame callback feeds the device's counts
 * to two Peak records, one for all frames and one for those in play. Each section gives one JSON
 * line, and a last line names the heaviest and the busiest section. Going over the budget is
 * remembered and play goes on, while a simulation that fails ends the command at once.
 */
#include "app/RenderBudgetCommand.h"

#include "app/NumberOption.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "src/core/CoreController.h"
#include "src/core/Section.h"
#include "src/game/GameTypes.h"
#include "src/playtest/PlaytestGame.h"
#include "src/playtest/Simulation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>

namespace sb {

namespace {

// Where the heaviest frames are: every kind of section a level or a challenge draws from.
constexpr const char* SectionFolders[] = {"templates/sections/basic", "templates/sections/boss",
                                          "templates/sections/big_boss", "templates/sections/bonus",
                                          "templates/sections/challenges"};

// The heaviest frames of a stretch of frames, as the device counted them.
struct Peak {
    // Two separate records, as the frame of most draw calls need not be the one of most triangles.
    // Each At value is the game time of its own record.
    std::int64_t drawCalls = 0, triangles = 0;
    double drawCallsAt = 0, trianglesAt = 0;
    RenderStats heaviest; // the frame of most triangles, in full
    // What the frame of most draw calls drew, by material (shadow draws apart): where to batch.
    std::map<std::string, int> busiestDraws;
    // Belongs to the record of most triangles, not to busiestDraws.
    std::vector<std::uint8_t> picture; // that frame as drawn, when pictures are asked for
    int pictureWidth = 0, pictureHeight = 0;

    // Raises each record on its own. Frames of 100 draws and 5000 triangles, then 120 and 4000,
    // then 120 and 6000 end with 120 draws timed at the second frame and 6000 triangles timed at
    // the third. The comparison is strict, so the first frame to reach a peak keeps it and the
    // third leaves busiestDraws alone.
    void Add(const RenderStats& s, const RenderFrame& frame, double at, const GlWindow* window) {
        if (s.drawCalls > drawCalls) {
            drawCalls = s.drawCalls;
            drawCallsAt = at;
            busiestDraws.clear();
            for (const RenderView& view : frame.views) {
                // Summed over the frame's views. The entry exists even when there are no shadow
                // draws, as long as the frame has a view.
                busiestDraws["(shadow)"] += static_cast<int>(view.shadowDraws.size());
                for (const DrawCommand& d : view.draws)
                    busiestDraws[d.material ? d.material->Name() : "(none)"] += 1;
            }
        }
        if (s.triangles > triangles) {
            triangles = s.triangles;
            trianglesAt = at;
            heaviest = s;
            // Must happen while the window still holds this frame, so it cannot wait until the
            // section ends. Each new record overwrites the pixels of the last; a null window keeps
            // the numbers without a picture.
            if (window)
                window->ReadPixels(picture, pictureWidth, pictureHeight);
        }
    }
    nlohmann::json ToJson() const {
        return {{"drawCalls", drawCalls},
                {"drawCallsAt", drawCallsAt},
                {"triangles", triangles},
                {"trianglesAt", trianglesAt},
                {"heaviestFrame",
                 {{"drawCalls", heaviest.drawCalls},
                  {"shadowDrawCalls", heaviest.shadowDrawCalls},
                  {"canvasDrawCalls", heaviest.canvasDrawCalls},
                  {"visibleObjects", heaviest.visibleObjects},
                  {"particles", heaviest.particles}}},
                {"busiestFrameDraws", busiestDraws}};
    }
    // Does nothing when no pixels were read. A failed write is logged but does not change the exit
    // code. The pixels are dropped afterwards, so a second call writes nothing.
    void Write(const std::filesystem::path& file) {
        if (picture.empty())
            return;
        // Sets each pixel's alpha byte to opaque, as blending can leave other values there.
        for (std::size_t i = 3; i < picture.size(); i += 4)
            picture[i] = 255;
        if (!WritePng(file.string(), pictureWidth, pictureHeight, picture))
            Log::Error("render-budget: cannot write " + file.string());
        picture.clear();
    }
};

// The budget is judged on all, which includes the frames after the section has ended; the picture
// comes from inPlay.
struct SectionPeaks {
    std::string section;
    Peak all, inPlay;
};

} // namespace

// The help text quotes the built-in budget, while the run compares with the values of
// --max-draw-calls and --max-triangles.
CLI::App* AddRenderBudgetCommand(CLI::App& app, RenderBudgetOptions& budget) {
    CLI::App* command = app.add_subcommand(
        "render-budget",
        fmt::format("Play sections with the expert bot, every ball explosive, drawing every frame offscreen "
                    "with GL, and print each one's heaviest frame (draw calls, triangles); exit 1 past {} "
                    "draw calls or {} triangles",
                    FrameDrawCallBudget, FrameTriangleBudget));
    command->add_option("--section", budget.sections, "Section template to play (repeatable; default: all)");
    command->add_option("--width", budget.width, "Frame width in pixels")
        ->check(BoundedNumber(16, 4096))
        ->capture_default_str();
    command->add_option("--height", budget.height, "Frame height in pixels")
        ->check(BoundedNumber(16, 4096))
        ->capture_default_str();
    command->add_option("--seconds", budget.seconds, "Game time played at most per section")
        ->check(BoundedNumber(1, 600))
        ->capture_default_str();
    command->add_option("--max-draw-calls", budget.maxDrawCalls, "The budget's draw calls a frame")
        ->check(BoundedNumber(1, 1000000))
        ->capture_default_str();
    command->add_option("--max-triangles", budget.maxTriangles, "The budget's triangles a frame")
        ->check(BoundedNumber(1, 100000000))
        ->capture_default_str();
    command->add_option("--pictures", budget.pictures,
                        "Folder for each section's heaviest frame as a picture (made when missing)");
    return command;
}

int RunRenderBudget(const RenderBudgetOptions& budget, const Options& options, std::ostream& out) {
    const std::string contentDir =
        options.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR) : options.contentDir;
    WindowSettings settings;
    settings.width = budget.width;
    settings.height = budget.height;
    settings.offscreen = true;
    std::string error;
    auto window = GlWindow::Open(settings, error);
    if (!window) {
        Log::Error("render-budget: no offscreen GL device: " + error);
        return 4;
    }
    // Declared after the window so that it goes first, while its GL context still exists.
    auto device = std::make_shared<GlBackend>(std::filesystem::path(contentDir) / "shaders");
    if (!device->Ready()) {
        Log::Error("render-budget: " + device->Error());
        return 1;
    }
    device->SetTargetSize(budget.width, budget.height);

    // Made before the first section is played, so a bad path fails at once and not after a long
    // run.
    if (!budget.pictures.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(budget.pictures, ec);
        if (ec) {
            Log::Error("render-budget: cannot make " + budget.pictures + ": " + ec.message());
            return 1;
        }
    }
    std::unique_ptr<ContentDatabase> content = MakePlaytestContent(contentDir);
    std::vector<std::string> sections = budget.sections;
    // Sections named on the command line replace the whole list, and are played in the order
    // given.
    if (sections.empty())
        for (const char* folder : SectionFolders)
            for (const std::string& s : content->List(folder))
                sections.push_back(s);

    std::vector<SectionPeaks> peaks;
    bool over = false;
    for (const std::string& section : sections) {
        SectionPeaks peak;
        peak.section = section;
        // The callbacks below hold references to locals of this pass, peak among them, so they
        // must not be called once the pass is over.
        SimulationRequest request;
        request.contentDir = contentDir;
        request.content = content.get();
        request.level = 4;
        request.sectionTemplate = section;
        request.sectionTimeLimit = budget.seconds;
        // The boss's death and the last panes' pieces come as the section ends.
        request.playOn = 3;
        request.style = BotStyle::Expert();
        // Every frame drawn by the device, as on a phone: its own count of what it issued is the record.
        request.onGameMade = [&](PlaytestGame& game) {
            game.GetScene().System<RenderSystem>().SetBackend(device);
        };
        // Null without --pictures, which spares the run from reading pixels back.
        const GlWindow* reader = budget.pictures.empty() ? nullptr : window.get();
        request.afterFrame = [&](PlaytestGame& game, bool playing) {
            // The heaviest moments are blasts among breaking glass: every aimed ball explodes. An
            // automatic fire's balls come as the game fires them (an explosive one a fire mode), as a
            // blast from each of its stream of shots is no frame a player meets.
            const Section* current = game.Core().CurrentSection();
            // Runs after a frame, so it marks the ball still to be fired. A ball already marked is
            // left alone, and so is the time when there is no current section.
            if (playing && current && !current->autoFire && !game.Core().NextIsExploding())
                game.Core().TestNextExploding();
            const RenderStats& s = device->LastStats();
            const RenderFrame& frame = game.GetScene().System<RenderSystem>().LastFrame();
            // Gets no window, so a picture can only come from a frame in play.
            peak.all.Add(s, frame, game.GameTime(), nullptr);
            if (playing)
                peak.inPlay.Add(s, frame, game.GameTime(), reader);
        };
        const std::optional<RunResult> run = Simulate(request, error);
        // Ends the whole command, not just this section. The lines already printed stay, but the
        // closing summary is not written.
        if (!run) {
            Log::Error("render-budget: " + error);
            return 1;
        }
        if (!budget.pictures.empty())
            peak.inPlay.Write(std::filesystem::path(budget.pictures) /
                              (std::filesystem::path(section).filename().string() + ".png"));
        // The limits are inclusive: with --max-draw-calls 200, a frame of 200 passes and one of
        // 201 does not. Both counts must hold, though they may come from different frames.
        const bool within =
            peak.all.drawCalls <= budget.maxDrawCalls && peak.all.triangles <= budget.maxTriangles;
        if (!within) {
            Log::Error(fmt::format("render-budget: {} drew {} draw calls and {} triangles at its heaviest "
                                   "(at most {} and {})",
                                   section, peak.all.drawCalls, peak.all.triangles, budget.maxDrawCalls,
                                   budget.maxTriangles));
            // Noted for the exit code only, so the remaining sections are still measured.
            over = true;
        }
        // The figures at the top level cover all frames; those in play are nested under "inPlay".
        nlohmann::json line = peak.all.ToJson();
        line["section"] = section;
        line["inPlay"] = peak.inPlay.ToJson();
        line["endedAt"] = run->gameTime;
        line["balls"] = run->ballsUsed + run->extraBalls;
        line["outcome"] = run->reason;
        line["withinBudget"] = within;
        out << line.dump() << "\n";
        out.flush(); // a line a section as it is played: the whole content takes a while
        // Moved last, once its figures are printed and the simulation that filled it is over.
        peaks.push_back(std::move(peak));
    }
    // With no sections, max_element would return the end iterator, which must not be read, so the
    // summary is left out.
    if (!peaks.empty()) {
        // Both searches compare the peaks over all frames, and on a tie the section played first
        // is named.
        const auto heaviest =
            std::max_element(peaks.begin(), peaks.end(), [](const SectionPeaks& a, const SectionPeaks& b) {
                return a.all.triangles < b.all.triangles;
            });
        const auto busiest =
            std::max_element(peaks.begin(), peaks.end(), [](const SectionPeaks& a, const SectionPeaks& b) {
                return a.all.drawCalls < b.all.drawCalls;
            });
        out << nlohmann::json{{"heaviestSection", heaviest->section},
                              {"triangles", heaviest->all.triangles},
                              {"busiestSection", busiest->section},
                              {"drawCalls", busiest->all.drawCalls},
                              {"budget",
                               {{"drawCalls", FrameDrawCallBudget}, {"triangles", FrameTriangleBudget}}}}
                   .dump()
            << "\n";
    }
    return over ? 1 : 0;
}

} // namespace sb
