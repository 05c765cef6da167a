/*
 * Binds the sub-command's one option and runs the check. RunCheckContent gathers faults in a
 * single list from three places: the read of the cannons' reach, CheckContent over the
 * definitions, and the bot's tries when --play is above 0. The list is printed after the last
 * check has run, and its size alone chooses between exit 0 and 1. CLI11 writes the parsed value
 * straight into the options, so they must outlive parsing.
 */
#include "app/CheckContentCommand.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "src/game/GameTypes.h"
#include "src/playtest/ContentCheck.h"
#include "src/playtest/PlaytestGame.h"

#include <filesystem>

namespace sb {

CLI::App* AddCheckContentCommand(CLI::App& app, CheckContentOptions& check) {
    CLI::App* command = app.add_subcommand(
        "check-content",
        "Check the content and print every fault, one a line: broken references, empty or "
        "zero-weight pools, level lists shorter than their use, sections that cannot be won "
        "(too few balls, targets behind the cannon or out of its reach, no fall zone); exit 1 on any");
    command
        ->add_option("--play", check.play,
                     "Also play every section template this many times with the expert bot and name "
                     "those it never wins")
        ->check(CLI::Range(0, 100));
    return command;
}

int RunCheckContent(const CheckContentOptions& check, const Options& options, std::ostream& out) {
    const std::string dir =
        options.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR) : options.contentDir;
    // Tested before anything loads, so a wrong path gives exit 2 and one log line instead of a
    // list of faults.
    if (!std::filesystem::is_directory(dir)) {
        Log::Error("check-content: no content folder at " + dir);
        return 2;
    }
    RegisterAllTypes();
    const auto content = MakePlaytestContent(dir);
    std::vector<std::string> problems;
    std::string error;
    const std::optional<CannonReach> reach = ReadCannonReach(dir, error);
    // An unreadable reach counts as a fault, but the check goes on with a null reach so the other
    // faults still show.
    if (!reach)
        problems.push_back("scenes/main: the cannons cannot be read, so no reach is checked: " + error);
    const std::vector<std::string> found =
        CheckContent(*content, dir, "defs/core", reach ? &*reach : nullptr);
    problems.insert(problems.end(), found.begin(), found.end());
    if (check.play > 0) {
        const std::vector<std::string> played =
            CheckTemplatesAreWinnable(*content, dir, PlayedSectionTemplates(*content, dir), check.play);
        problems.insert(problems.end(), played.begin(), played.end());
    }
    for (const std::string& p : problems)
        out << p << "\n";
    out << (problems.empty() ? std::string("check-content: no faults\n")
                             : "check-content: " + std::to_string(problems.size()) + " faults\n");
    return problems.empty() ? 0 : 1;
}

} // namespace sb
