/*
 * Takes a level index, a seed and an optional cohort from the command line and prints what
 * PreviewLevel makes of them. AddComposeCommand binds the values, and RunCompose reads them after
 * parsing, registers the types, opens the content and writes one JSON document. The result goes to
 * out and errors go to the log, so a failed run leaves out empty.
 */
#include "app/ComposeCommand.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "src/game/GameTypes.h"
#include "src/game/LevelPreview.h"

namespace sb {

CLI::App* AddComposeCommand(CLI::App& app, ComposeOptions& compose) {
    CLI::App* command = app.add_subcommand(
        "compose", "Print as JSON the sections a level index and seed produce: section count, boss and bonus "
                   "indices, whether the boss is big, and the template of every section");
    command->add_option("--level", compose.level, "0-based level index")
        ->required()
        ->check(CLI::NonNegativeNumber);
    // Unlike the level, the seed has no range check beyond its type, so negative values are
    // accepted.
    command->add_option("--seed", compose.seed, "Level seed (a 32-bit signed integer)")->required();
    command->add_option("--cohort", compose.cohort,
                        "A/B cohort whose flags apply (default: none; stored preferences are not read)");
    return command;
}

int RunCompose(const ComposeOptions& compose, const Options& options, std::ostream& out) {
    RegisterAllTypes();
    ContentDatabase content(options.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR)
                                                       : options.contentDir);
    std::string error;
    const auto preview = PreviewLevel(
        content, {.level = compose.level, .seed = compose.seed, .cohort = compose.cohort}, error);
    if (!preview) {
        Log::Error("compose: " + error);
        return 1;
    }
    out << preview->ToJson().dump(2) << "\n";
    return 0;
}

} // namespace sb
