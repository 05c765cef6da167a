#pragma once

#include "engine/assets/Json.h"
#include "src/playtest/InputLog.h"
#include "src/playtest/PlaytestBot.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sb {

class ContentDatabase;
class PlaytestGame;

struct SimulationRequest {
    std::string contentDir;
    // Shared between runs when set (see MakePlaytestContent); must outlive the run.
    ContentDatabase* content = nullptr;
    std::int32_t level = 0;
    std::int32_t seed = 0;
    std::string cohort;
    std::uint32_t botSeed = 1;
    // Play this one section template alone (as a one-section challenge) instead of the level.
    std::string sectionTemplate;
    // Played instead of the bot's choices, when set; its setup replaces the fields above.
    const InputLog* replay = nullptr;
    // Filled with the run's actions and checkpoints, when set.
    InputLog* record = nullptr;
    // Read every frame when set: non-zero ends the run at once as "interrupted" (a signal handler's
    // flag; the run's folder is then thrown away as after any run).
    const volatile std::sig_atomic_t* stop = nullptr;
    // A section not cleared after this much game time ends the run as stuck.
    double sectionTimeLimit = 120;
    BotStyle style;
    // Called, when set, once the game is made (before its first frame) and after every frame (with
    // whether the run was still being played): how a caller draws the run on a device or watches it,
    // without the run depending on it.
    std::function<void(PlaytestGame&)> onGameMade;
    std::function<void(PlaytestGame&, bool playing)> afterFrame;
    // Game time played on after the run has ended, with no more input (the last blast and its
    // debris), for a caller watching the frames; the result is the run's as it ended.
    double playOn = 0;
};

struct SectionOutcome {
    std::int32_t index = 0;
    std::string sectionTemplate;
    bool cleared = false;
    std::int32_t ballsGiven = 0; // -1: unlimited
    std::int32_t ballsUsed = 0;  // from the supply
    double time = 0;
};

struct RunResult {
    std::int32_t level = 0;
    std::int32_t seed = 0;
    std::string cohort;
    std::uint32_t botSeed = 0;
    bool won = false;
    // "won", "out_of_balls", "out_of_time", "stuck" (with the section), "replay_diverged",
    // "interrupted".
    std::string reason;
    std::int32_t sectionCount = 0;
    std::int32_t sectionsCleared = 0;
    std::int32_t ballsUsed = 0; // from the sections' supply
    std::int32_t extraBalls = 0;
    std::int32_t machineGunBalls = 0;
    std::int32_t explosiveFireModes = 0;
    std::int32_t machineGunFireModes = 0;
    std::int32_t score = 0;
    std::int32_t currency = 0;
    long frames = 0;
    double gameTime = 0;
    double wallTime = 0;     // the whole run, setting up the game included
    double playWallTime = 0; // the frames alone
    std::vector<SectionOutcome> sections;
    std::vector<InputLog::Checkpoint> checkpoints;

    Json ToJson() const;
};

// Plays one level (or one section) headless with the bot, or replays a record. Null with the
// reason in `error` when the game cannot be set up (bad content, unknown section).
std::optional<RunResult> Simulate(const SimulationRequest& request, std::string& error);

// The k-th of the expert's tries at one section played alone, within its own ball count: what proves
// a section can be won. check-content's --play and the bot's tests play the same tries.
SimulationRequest ExpertSectionTry(const std::string& contentDir, ContentDatabase* content,
                                   const std::string& sectionTemplate, int k);

} // namespace sb
