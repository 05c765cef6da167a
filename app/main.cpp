// shatterbox: plays the game in a window, and serves developers headless (scripts, dumps,
// composition previews, screenshots).
#include "app/CheckContentCommand.h"
#include "app/ComposeCommand.h"
#include "app/DataFolderStart.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "app/LookbookCommand.h"
#include "app/NumberOption.h"
#include "app/Options.h"
#include "app/PublisherSdkOptions.h"
#include "app/RenderBudgetCommand.h"
#include "app/ScriptRunner.h"
#include "app/SimulateCommand.h"
#include "app/WallClock.h"
#include "app/WindowDriver.h"
#include "engine/base/Log.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace sb;

namespace {

// What the command line gave that no option or sub-command takes, in the order given.
std::string UnknownArguments(const CLI::App& app) {
    // Extras left over in sub-commands are gathered too. A lone "-" is listed as an argument,
    // since an option needs something after the dash.
    std::vector<std::string> options, others;
    for (const std::string& arg : app.remaining(true))
        (arg.size() > 1 && arg[0] == '-' ? options : others).push_back(arg);
    std::string message;
    if (!options.empty())
        message = fmt::format("Unknown option{}: {}", options.size() > 1 ? "s" : "", fmt::join(options, " "));
    if (!others.empty())
        message += fmt::format("{}Unexpected argument{}: {}", message.empty() ? "" : "\n",
                               others.size() > 1 ? "s" : "", fmt::join(others, " "));
    // Empty means that everything was recognised; Run goes on only then.
    return message;
}

// The options are bound to locals of this function, which parsing fills in and the code after it
// reads. A chosen sub-command then returns its own exit code before the Game below is built;
// without one, the game is built, loaded and handed to the screenshot, window or headless driver.
int Run(int argc, char** argv) {
    Options options;
    CLI::App app{"Shatterbox: aim the cannon, break the glass, knock the targets off their platforms."};
    app.set_version_flag("--version", std::string("shatterbox ") + SB_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window or sound, as fast as the CPU allows");
    app.add_option("--frames", options.frames, "Stop after this many frames (at most a day's worth)")
        ->check(BoundedNumber(0, static_cast<double>(MaxRunFrames)));
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of game time (at most a day)")
        ->check(BoundedNumber(0, MaxRunSeconds));
    app.add_option("--scene", options.scene, "Scene to load (a content path)")->capture_default_str();
    app.add_option("--content", options.contentDir, "Content folder (default: the game's content/)");
    // Kept so that --no-save can exclude it: giving both is a parse error, which ends with code 2.
    CLI::Option* dataDir =
        app.add_option("--data-dir", options.dataDir, "Folder for the saved record and preferences");
    app.add_flag("--no-save", options.noSave,
                 "Play on a fresh record in a throwaway folder: nothing is read from the data folder or kept")
        ->excludes(dataDir);
    app.add_option("--log-level", options.logLevel, "Lowest level written: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}))
        ->capture_default_str();
    app.add_option("--script", options.script,
                   "JSON-lines script of timed input, dumps and calls (headless)");
    app.add_option("--width", options.width, "Screen width in pixels")
        ->check(BoundedNumber(1, MaxScreenPixels))
        ->capture_default_str();
    app.add_option("--height", options.height, "Screen height in pixels")
        ->check(BoundedNumber(1, MaxScreenPixels))
        ->capture_default_str();
    // Held as text because the validator can only accept or refuse a value; the conversion to
    // seconds comes after parsing.
    std::string now;
    app.add_option("--now", now,
                   "Testing aid: the wall clock starts at this time (ISO 8601, as 2027-03-14T23:59:30Z, "
                   "or Unix seconds); a time with no zone is local")
        ->check(CLI::Validator(
            [](std::string& text) {
                // CLI11 takes an empty string as acceptance and anything else as the error to
                // show.
                return ParseNow(text) ? std::string()
                                      : "a time as 2027-03-14T23:59:30Z (ISO 8601, 1970 to 9999) or Unix "
                                        "seconds, not '" +
                                            text + "'";
            },
            "TIME"));
    app.add_option("--clock-rate", options.clockRate,
                   "Testing aid: the wall clock runs this many times faster than the run (0 stops it)")
        ->check(BoundedNumber(0, MaxClockRate));
    AddPublisherSdkOptions(app, options.sdk);
    WindowOptions window;
    AddWindowOptions(app, window);
    ComposeOptions compose;
    CLI::App* composeCommand = AddComposeCommand(app, compose);
    CheckContentOptions checkContent;
    CLI::App* checkContentCommand = AddCheckContentCommand(app, checkContent);
    SimulatePlan simulate;
    CLI::App* simulateCommand = AddSimulateCommand(app, simulate);
    LookbookOptions lookbook;
    CLI::App* lookbookCommand = AddLookbookCommand(app, lookbook);
    RenderBudgetOptions renderBudget;
    CLI::App* renderBudgetCommand = AddRenderBudgetCommand(app, renderBudget);
    app.footer("Script commands (one JSON object a line; x and y in screenshot pixels from the top left): "
               "pointer_down/pointer_move/pointer_up {x, y, finger}, "
               "key_down/key_up {key}, dump {path | type, component}, call {path, component, method, args}, "
               "tap {path}, type {path, text}, screenshot {file}, background, foreground, quit; "
               "each with \"at\" seconds.");

    // The game's options may come before or after a sub-command; what nobody knows is named below.
    composeCommand->fallthrough();
    simulateCommand->fallthrough();
    checkContentCommand->fallthrough();
    lookbookCommand->fallthrough();
    renderBudgetCommand->fallthrough();
    // Without this, CLI11 would throw at the first parse with leftovers; allowing them lets
    // UnknownArguments name them all in one message.
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with their own code 0; every malformed command line is 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // Checked before any command or game starts, so a mistyped option ends with code 2 instead of
    // being dropped from a run that goes ahead.
    if (const std::string unknown = UnknownArguments(app); !unknown.empty()) {
        std::cerr << unknown << "\nRun with --help for more information.\n";
        return 2;
    }

    if (!now.empty())
        options.now = ParseNow(now);
    LogLevel level = LogLevel::INFO;
    // The IsMember check on --log-level has already refused names other than the three listed
    // there.
    Log::ParseLevel(options.logLevel, level);
    Log::SetConsoleLevel(level);
    // A CLI::App tests true once it was named on the command line. Should several be, the first in
    // this order runs and the rest are not reached.
    if (*composeCommand)
        return RunCompose(compose, options, std::cout);
    if (*checkContentCommand)
        return RunCheckContent(checkContent, options, std::cout);
    if (*simulateCommand)
        return RunSimulate(simulate, options, std::cout);
    if (*lookbookCommand)
        return RunLookbook(lookbook, options, std::cout);
    if (*renderBudgetCommand)
        return RunRenderBudget(renderBudget, options, std::cout);

    // The script is loaded ahead of the data folder and the game, so an unreadable one ends with
    // code 2 before either is set up.
    ScriptRunner script;
    if (!options.script.empty()) {
        std::string error;
        if (!script.LoadFile(options.script, error)) {
            Log::Error(error);
            return 2;
        }
    }

    // Locals are destroyed in reverse order, so declaring the folder before the game makes it
    // outlast the game.
    ThrowawayFolder throwaway;
    if (const int code = UseThrowawayDataFolder(options, throwaway))
        return code;
    // A wall clock of the tester's choosing follows the run's unscaled time from its start.
    std::unique_ptr<ShiftedClock> wallClock;
    // This asks whether the options were given, not what they hold: --clock-rate 0 still makes a
    // clock, one that stands still. With only a rate the clock starts at the system's present
    // time; with only --now it runs at normal speed.
    if (options.now || options.clockRate)
        wallClock = std::make_unique<ShiftedClock>(options.now.value_or(SystemClock().UtcUnixSeconds()),
                                                   options.clockRate.value_or(1.0));
    // The pointer is null when neither clock option was given. The game gets a bare pointer, so
    // wallClock has to be declared first and outlive it.
    Game game(options, wallClock.get());
    // The clock reads the scene only while it stands: the game tears it down after this guard goes.
    struct ElapsedSource {
        // May be null, as the guard exists even when there is no shifted clock.
        ShiftedClock* clock;
        // Being declared after the game, the guard is destroyed before it on every return below.
        // The source set next refers to the game, so it must be gone before teardown; from then on
        // the clock reads its start time.
        ~ElapsedSource() {
            if (clock)
                clock->SetElapsedSource(nullptr);
        }
    } const source{wallClock.get()};
    // Set only once the game exists, so during the game's construction the clock stands at its
    // start.
    if (wallClock)
        wallClock->SetElapsedSource([&game] { return game.RunSeconds(); });
    // A nonzero code ends the run before Load.
    if (const int code = ClaimDataFolder(options))
        return code;
    if (!game.Load())
        return 1;
    // Tested first, so --screenshot wins over --headless when both are given. The drivers get a
    // null script when none was named, and the window and screenshot drivers then skip their
    // script steps.
    if (!window.screenshot.empty())
        return RunScreenshot(game, options.script.empty() ? nullptr : &script, std::cout, window);
    if (!options.headless)
        return RunWindowed(game, options.script.empty() ? nullptr : &script, std::cout, window.stats);
    return RunHeadless(game, options.script.empty() ? nullptr : &script, std::cout);
}

} // namespace

int main(int argc, char** argv) {
    // Loaders and commands report their own failures; anything that still escapes ends the process
    // with a line in the log and its own exit code, never as an uncaught exception.
    try {
        // If an exception leaves Run, its locals, the game and the clock guard among them, are
        // already destroyed when a handler below logs.
        return Run(argc, argv);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unexpected failure: ") + e.what());
    } catch (...) {
        // Something thrown that is not a std::exception carries no message to print.
        Log::Error("Unexpected failure");
    }
    // Reached only after one of the handlers, since a normal run returns its own code above.
    return 6;
}
