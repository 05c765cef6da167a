#include "app/SimulateCommand.h"

#include "engine/base/Log.h"

#include <csignal>

namespace sb {

namespace {

// The signal that asked the command to stop, or 0. The handler only sets it: the runs see it at
// their next frame and end, and the command then unwinds as usual, throwing away each run's folder.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RequestStop(int signal) {
    stopSignal = signal;
}

// Handlers for SIGINT and SIGTERM while the command runs; the previous ones come back afterwards.
class StopOnSignals {
public:
    StopOnSignals() {
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = RequestStop;
        // Writes under way (the JSON lines) go on rather than fail half-written; the flag is read anyway.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &previousInt_);
        ::sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopOnSignals() {
        ::sigaction(SIGINT, &previousInt_, nullptr);
        ::sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

} // namespace

CLI::App* AddSimulateCommand(CLI::App& app, SimulatePlan& s) {
    CLI::App* command = app.add_subcommand(
        "simulate",
        "Let the playtest bot play levels headless, as fast as the CPU allows: one JSON line a run "
        "(on a throwaway record; the player's saved record is never touched)");
    command->add_option("--level", s.level, "0-based level index");
    command->add_option("--levels", s.levels, "A range of level indices, A..B (both included)");
    command->add_option(
        "--seed", s.seed,
        "Level seed of the first run (a 32-bit signed integer); the n-th run overall uses seed + n");
    command->add_option("--cohort", s.cohort, "A/B cohort whose flags apply");
    command->add_option("--runs", s.runs, "Runs per level (default 1)");
    command->add_option("--bot-seed", s.botSeed,
                        "Seed of the bot's choices in the first run; the n-th run uses it + n");
    command->add_option("--section", s.section, "Play this section template alone instead of a level");
    command->add_option("--report", s.report,
                        "Write a difficulty report (Markdown) to this file, and its plot beside it as .png");
    command->add_option("--aim-error", s.aimError,
                        "How far the bot's taps land from its aim, in world units at the target "
                        "(default 0.5, a real thumb; 0 with --reaction 0 is the expert who proves a "
                        "section can be won)");
    command->add_option("--reaction", s.reaction,
                        "How late, in seconds, the bot acts on what it sees (default 0.25)");
    command->add_option("--players", s.players,
                        "Player groups that each play every level, comma-separated: expert, human "
                        "(the bot of --aim-error and --reaction); the report compares them");
    command->add_option("--record", s.record, "Write the run's seeds and inputs to this file (one run only)");
    command->add_option("--replay", s.replay, "Play a recorded run again and check it gives the same run");
    // The game's own options (--content, --log-level...) may follow the sub-command too.
    command->fallthrough();
    return command;
}

int RunSimulate(SimulatePlan plan, const Options& options, std::ostream& out) {
    plan.contentDir = options.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR) : options.contentDir;
    const StopOnSignals signals;
    plan.stop = &stopSignal;
    const int code = RunSimulatePlan(plan, out);
    // As a shell reports a program a signal ended: 128 + its number.
    return code == SIMULATE_INTERRUPTED && stopSignal != 0 ? 128 + stopSignal : code;
}

} // namespace sb
