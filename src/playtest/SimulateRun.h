#pragma once

#include <csignal>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace sb {

// The simulate command's arguments as given, checked by RunSimulatePlan before anything runs.
struct SimulatePlan {
    std::string contentDir;
    std::optional<std::int64_t> level;
    std::string levels; // "A..B"
    std::int64_t seed = 0;
    std::string cohort;
    std::int64_t runs = 1;
    std::int64_t botSeed = 1;
    std::string section;
    std::string report;
    std::string record;
    std::string replay;
    // The bot's thumb: how far its taps land from its aim at the target (world units), and how
    // late it acts on what it sees (seconds). Both zero make the expert.
    double aimError = 0.5;
    double reaction = 0.25;
    // Player groups that each play every level, as "expert,human": the expert (no spread, no
    // delay) and the human (the thumb and reaction above). Empty: one group, the bot above.
    std::string players;
    // Checked between runs and every frame: non-zero stops the command (see SIMULATE_INTERRUPTED).
    const volatile std::sig_atomic_t* stop = nullptr;
};

// The most runs one command plays, over all its levels.
constexpr std::int64_t MaxSimulatedRuns = 100000;

// Exit codes of the command.
enum SimulateExit {
    SIMULATE_OK = 0,
    SIMULATE_SETUP_FAILED = 1,
    SIMULATE_BAD_INPUT = 2,
    // The replay did not give the recorded run, or the record is malformed or cut short.
    SIMULATE_REPLAY_DIVERGED = 3,
    // Stopped through `stop` before every run was played; nothing is written.
    SIMULATE_INTERRUPTED = 130
};

// Plays the plan and prints one JSON line a run; bad arguments are logged with what is wrong.
int RunSimulatePlan(const SimulatePlan& plan, std::ostream& out);

} // namespace sb
