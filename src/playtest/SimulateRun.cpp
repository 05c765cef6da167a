/*
 * Checks a simulation plan in full, then plays its runs one after another and returns an exit
 * code. Every run goes through Simulate on one shared content database, prints one JSON line to
 * the output stream and is added to a DifficultyReport. The runs are ordered by player group, then
 * level, then repeat, while a replay is a single run. The input record, the plots and the Markdown
 * report are written only after the last run, so a run that cannot be set up or is interrupted
 * leaves none of them.
 */
#include "src/playtest/SimulateRun.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "src/core/Section.h"
#include "src/game/GameTypes.h"
#include "src/meta/ABCohortsDef.h"
#include "src/playtest/DifficultyReport.h"
#include "src/playtest/InputLog.h"
#include "src/playtest/PlaytestGame.h"
#include "src/playtest/Simulation.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <limits>

namespace sb {

namespace {
constexpr std::int64_t MaxLevel = InputLog::MaxLevel;

// Logs the reason and hands back the exit code, so that a failed check can report and return in
// one statement.
int Bad(const std::string& why) {
    Log::Error("simulate: " + why);
    return SIMULATE_BAD_INPUT;
}

// The whole text has to be a number: from_chars stops at the first foreign character, so "12x"
// leaves end short of the text's end and is refused, as are an empty text and a value too large
// for 64 bits. On failure `out` may already hold a partial value (12 here), so use it only after
// true.
bool ParseIndex(std::string_view text, std::int64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= MaxLevel;
}

// Appends the cohort names to `known` as it searches, so the list is complete only when the answer
// is false, which is when the caller prints it. Pass `known` in empty.
bool KnownCohort(const std::string& contentDir, const std::string& cohort, std::string& known) {
    RegisterAllTypes();
    ContentDatabase content(contentDir);
    std::string error;
    auto asset = content.LoadAsset("defs/ab_cohorts", typeid(ABTests::ABCohortsDef),
                                   &ABTests::ABCohortsDef::StaticType(), error);
    // A failed load and an asset of another type both end as null here, and the cohort then counts
    // as unknown with an empty list.
    auto def = std::dynamic_pointer_cast<ABTests::ABCohortsDef>(asset);
    if (!def)
        return false;
    for (const std::string& c : def->cohorts) {
        known += (known.empty() ? "" : ", ") + c;
        if (c == cohort)
            return true;
    }
    return false;
}

// Adds in 64 bits and keeps the low 32, so seeds run on past the top of the signed range:
// 2147483647 + 1 gives -2147483648.
std::int32_t Wrap(std::int64_t base, std::int64_t k) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(base + k)));
}
} // namespace

int RunSimulatePlan(const SimulatePlan& plan, std::ostream& out) {
    if (!std::filesystem::is_directory(plan.contentDir))
        return Bad("no content folder at " + plan.contentDir);
    InputLog replay;
    if (!plan.replay.empty()) {
        // The level is optional, so even an explicit --level 0 is noticed and refused here.
        if (plan.level || !plan.levels.empty() || !plan.section.empty() || !plan.record.empty())
            return Bad("--replay takes its level, seeds and section from the record; give it alone");
        std::string error;
        switch (replay.ReadFile(plan.replay, error)) {
        case InputLog::ReadResult::READ:
            break;
        case InputLog::ReadResult::UNREADABLE:
            return Bad(error);
        // A record that was read but makes no sense shares its exit code with a replay that
        // diverges; only a file that cannot be read counts as bad input.
        case InputLog::ReadResult::MALFORMED:
            Log::Error("simulate: the record cannot be replayed: " + error);
            return SIMULATE_REPLAY_DIVERGED;
        }
    }
    // For a replay both stay 0, which makes the level loop below turn exactly once.
    std::int64_t first = plan.level.value_or(0), last = first;
    if (plan.replay.empty()) {
        if (!plan.levels.empty()) {
            if (plan.level)
                return Bad("give --level or --levels, not both");
            // The split is at the first "..", so "3..5" gives 3 and 5, while "1..2..3" fails
            // because "2..3" is not a number.
            const std::size_t dots = plan.levels.find("..");
            if (dots == std::string::npos ||
                !ParseIndex(std::string_view(plan.levels).substr(0, dots), first) ||
                !ParseIndex(std::string_view(plan.levels).substr(dots + 2), last) || first > last)
                return Bad("--levels wants A..B with 0 <= A <= B <= " + std::to_string(MaxLevel) + ", not '" +
                           plan.levels + "'");
        } else if (!plan.level) {
            return Bad("--level N or --levels A..B is required");
        } else if (*plan.level < 0 || *plan.level > MaxLevel) {
            return Bad("--level must be between 0 and " + std::to_string(MaxLevel));
        }
        if (plan.seed < std::numeric_limits<std::int32_t>::min() ||
            plan.seed > std::numeric_limits<std::int32_t>::max())
            return Bad("--seed must be a 32-bit signed integer");
        if (plan.botSeed < 0 || plan.botSeed > std::numeric_limits<std::uint32_t>::max())
            return Bad("--bot-seed must be between 0 and 4294967295");
        if (plan.runs < 1 || plan.runs > MaxSimulatedRuns)
            return Bad("--runs must be between 1 and " + std::to_string(MaxSimulatedRuns));
        // Each bound alone still lets a range times a count ask for years of play.
        if (const std::int64_t total = (last - first + 1) * plan.runs; total > MaxSimulatedRuns)
            return Bad(std::to_string(last - first + 1) + " levels of " + std::to_string(plan.runs) +
                       " runs make " + std::to_string(total) + " runs; at most " +
                       std::to_string(MaxSimulatedRuns) + " in one command");
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(plan.aimError >= 0 && plan.aimError <= 10))
            return Bad("--aim-error must be between 0 and 10 world units");
        if (!(plan.reaction >= 0 && plan.reaction <= 5))
            return Bad("--reaction must be between 0 and 5 seconds");
        if (!plan.record.empty() && (plan.runs != 1 || first != last))
            return Bad("--record keeps one run: give one level and --runs 1");
    }
    struct PlayerGroup {
        std::string name;
        double aimError, reaction;
    };
    std::vector<PlayerGroup> groups;
    // The name is what tells groups apart in the JSON lines and the report. "human" stands for
    // exactly the plan's default errors; other values are spelled out.
    const auto styleName = [](double aim, double reaction) {
        if (aim == 0 && reaction == 0)
            return std::string("expert");
        if (aim == SimulatePlan{}.aimError && reaction == SimulatePlan{}.reaction)
            return std::string("human");
        return fmt::format("aim {:g}, reaction {:g}", aim, reaction);
    };
    if (plan.players.empty()) {
        groups.push_back({styleName(plan.aimError, plan.reaction), plan.aimError, plan.reaction});
    } else {
        if (!plan.replay.empty() || !plan.record.empty())
            return Bad("--players compares groups over many runs; a record or a replay is one run");
        std::string_view rest = plan.players;
        while (true) {
            // Without a comma, substr takes all that is left. A trailing comma leaves an empty
            // name, which is refused like an unknown one.
            const std::size_t comma = rest.find(',');
            const std::string name(rest.substr(0, comma));
            if (name == "expert")
                groups.push_back({name, 0, 0});
            else if (name == "human")
                groups.push_back({styleName(plan.aimError, plan.reaction), plan.aimError, plan.reaction});
            else
                return Bad("--players takes expert and human, comma-separated, not '" + name + "'");
            // Compares resolved names, not the words given: with aim error and reaction both 0,
            // "human" is also named "expert", so "expert,human" is refused as one group twice.
            for (std::size_t i = 0; i + 1 < groups.size(); ++i)
                if (groups[i].name == groups.back().name)
                    return Bad("--players names '" + name + "' twice");
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
        // The earlier limit counted one group; each further group plays the whole range again.
        if (const std::int64_t total =
                (last - first + 1) * plan.runs * static_cast<std::int64_t>(groups.size());
            total > MaxSimulatedRuns)
            return Bad(std::to_string(groups.size()) + " player groups make " + std::to_string(total) +
                       " runs; at most " + std::to_string(MaxSimulatedRuns) + " in one command");
    }
    // For a report "out/a.md" the plot is "out/a.png". A report already ending in .png would share
    // its path with the plot, so it is refused before any run is played.
    std::filesystem::path plot;
    if (!plan.report.empty()) {
        plot = plan.report;
        plot.replace_extension(".png");
        if (plot == std::filesystem::path(plan.report))
            return Bad("--report names the Markdown file and the plot goes beside it as .png; '" +
                       plan.report + "' would be both");
    }
    const std::string cohort = plan.replay.empty() ? plan.cohort : replay.cohort;
    if (!cohort.empty()) {
        std::string known;
        if (!KnownCohort(plan.contentDir, cohort, known))
            return Bad("unknown cohort '" + cohort + "' (known: " + known + ")");
    }

    // A replay is checked against the section in its record. The template must load and also carry
    // a Section component; when only the latter is lacking, `error` may be empty and the message
    // then ends at the name.
    const std::string section = plan.replay.empty() ? plan.section : replay.sectionTemplate;
    if (!section.empty()) {
        RegisterAllTypes();
        ContentDatabase content(plan.contentDir);
        std::string error;
        const auto loaded = content.LoadTemplate(section, error);
        if (!loaded || !loaded->GetComponent<Section>())
            return Bad("no section template '" + section + "'" +
                       (error.empty() ? std::string() : ": " + error));
    }

    // Requests borrow this database by pointer, so it has to outlive the loop.
    const auto content = MakePlaytestContent(plan.contentDir);
    DifficultyReport report;
    InputLog recorded;
    int code = SIMULATE_OK;
    const std::int64_t runs = plan.replay.empty() ? plan.runs : 1;
    // The flag is polled between runs here and also handed to Simulate, which can end a run midway
    // with the reason "interrupted". A null pointer means no stopping.
    const auto stopped = [&plan] { return plan.stop && *plan.stop; };
    for (const PlayerGroup& group : groups)
        for (std::int64_t level = first; level <= last; ++level)
            for (std::int64_t k = 0; k < runs; ++k) {
                if (stopped()) {
                    Log::Warning("simulate: stopped before every run was played");
                    return SIMULATE_INTERRUPTED;
                }
                SimulationRequest request;
                request.contentDir = plan.contentDir;
                request.content = content.get();
                request.level = static_cast<std::int32_t>(level);
                // Consecutive runs play consecutive seeds, so every level of a range meets its own.
                request.seed = Wrap(plan.seed, (level - first) * runs + k);
                request.cohort = plan.cohort;
                // The offset matches the game seed's: for levels 3..5 with 2 runs each, the second
                // run of level 4 adds (4 - 3) * 2 + 1 = 3 to both. The group plays no part in it,
                // so every group meets the same seeds and can be compared run by run.
                request.botSeed = static_cast<std::uint32_t>(plan.botSeed + (level - first) * runs + k);
                request.sectionTemplate = plan.section;
                if (!plan.replay.empty())
                    request.replay = &replay;
                if (!plan.record.empty())
                    request.record = &recorded;
                request.stop = plan.stop;
                // The test below looks at the aim error alone, so aim 0 with reaction 0.3 also
                // judges speed perfectly, though it is not named "expert".
                request.style.aimError = static_cast<float>(group.aimError);
                request.style.reaction = static_cast<float>(group.reaction);
                // The expert misjudges no speed either.
                if (group.aimError == 0)
                    request.style.leadError = 0;
                std::string error;
                const auto result = Simulate(request, error);
                if (!result) {
                    Log::Error("simulate: " + error);
                    return SIMULATE_SETUP_FAILED;
                }
                if (result->reason == "interrupted") {
                    Log::Warning("simulate: stopped before every run was played");
                    return SIMULATE_INTERRUPTED;
                }
                Json line = result->ToJson();
                // Dropped from the printed line only; the report below still receives the full
                // result.
                line.erase("sections");
                if (!plan.players.empty())
                    line["players"] = group.name;
                out << line.dump() << "\n";
                // Flushed per run, so that finished runs stay readable if a later one fails or is
                // stopped.
                out.flush();
                report.Add(*result, group.name);
                if (result->reason == "replay_diverged") {
                    Log::Error("simulate: the replay of " + plan.replay + " did not give the recorded run");
                    // Remembered rather than returned, so that a requested report is still written
                    // for the diverged run.
                    code = SIMULATE_REPLAY_DIVERGED;
                }
            }
    if (!plan.record.empty()) {
        std::string error;
        if (!recorded.WriteFile(plan.record, error))
            return Bad(error);
    }
    if (!plan.report.empty()) {
        std::string error;
        std::filesystem::path groupPlot = plot;
        groupPlot.replace_filename(plot.stem().string() + "_players.png");
        // The plots come first and the chain stops at the first failure, so the Markdown is not
        // written when a plot it refers to could not be.
        if (!report.WritePlot(plot.string(), error) || !report.WriteGroupPlot(groupPlot.string(), error) ||
            !WriteFileInPlace(
                plan.report, report.Markdown(plot.filename().string(), groupPlot.filename().string()), error))
            return Bad(error);
    }
    return code;
}

} // namespace sb
