/*
 * Plays one level, or one section alone, to its end and gathers what happened into a RunResult.
 * Simulate sets up the game, seeds it and starts play, then runs a frame loop that feeds pointer
 * input from the bot or from a recorded log. Listeners on the controller's events fill the result
 * and set the flag that ends the loop. Recording and replaying share the same order of steps in a
 * frame, because a replay is judged by comparing its checkpoints and ending with the log's.
 */
#include "src/playtest/Simulation.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "src/core/CoreController.h"
#include "src/core/Section.h"
#include "src/game/LevelPreview.h"
#include "src/playtest/PlaytestGame.h"
#include "src/services/ChallengeDef.h"

#include <chrono>

namespace sb {

// The frame count, playWallTime and the checkpoints stay out of the JSON. wallTime is in it, so
// two runs of the same seed need not print identical text.
Json RunResult::ToJson() const {
    Json j{{"level", level},
           {"seed", seed},
           {"cohort", cohort},
           {"botSeed", botSeed},
           {"won", won},
           {"reason", reason},
           {"sectionCount", sectionCount},
           {"sectionsCleared", sectionsCleared},
           {"ballsUsed", ballsUsed},
           {"extraBalls", extraBalls},
           {"machineGunBalls", machineGunBalls},
           {"fireModesUsed", {{"explosive", explosiveFireModes}, {"machineGun", machineGunFireModes}}},
           {"score", score},
           {"currency", currency},
           {"gameTime", gameTime},
           {"wallTime", wallTime}};
    Json list = Json::array();
    for (const SectionOutcome& s : sections)
        list.push_back({{"index", s.index},
                        {"template", s.sectionTemplate},
                        {"cleared", s.cleared},
                        {"ballsGiven", s.ballsGiven},
                        {"ballsUsed", s.ballsUsed},
                        {"time", s.time}});
    j["sections"] = list;
    return j;
}

namespace {

// Every draw that shapes a run (randomized layouts, machine-gun drift, pickup chances) comes from
// the level seed, so a seed and the same taps give the same run.
std::uint32_t RunSeed(std::int32_t seed) {
    // Unsigned arithmetic wraps, so negative seeds are fine too: seed 0 gives 12345 and seed 1
    // gives 2654448106. The multiplier is odd, so different seeds stay different.
    return static_cast<std::uint32_t>(seed) * 2654435761u + 12345u;
}

// Bot and replay both act through here, so a recorded action reaches the shared Input the same way
// twice. It must run before the frame's Step.
void Apply(const BotAction& a, PlaytestGame& game) {
    Input& input = Input::Get();
    switch (a.kind) {
    case BotAction::Kind::POINTER_DOWN:
        input.PointerDown(a.position);
        break;
    case BotAction::Kind::POINTER_MOVE:
        input.PointerMove(a.position);
        break;
    case BotAction::Kind::POINTER_UP:
        // The finger lifts wherever the input has it now; the action's own position is not read.
        input.PointerUp(input.MousePosition());
        break;
    // When the scene gives no centre for the button, the action does nothing.
    case BotAction::Kind::FIRE_MODE:
        // Pressed as a player presses it: the finger goes down on the button, and the bot lifts it on
        // its next look; the button's click starts the fire mode, and the interface keeps the touch
        // from firing a ball.
        if (const std::optional<Vec2> centre = FireModeButtonCentre(game.GetScene()))
            input.PointerDown(*centre);
        break;
    }
}

// The bot looks at the world through physics queries, and a query brings the physics world up to
// date with whatever code moved since the last step; the next step then comes out differently from
// one nobody looked before. Every frame therefore starts with one such look, whether the bot plays
// or a record is replayed, so that both run the same world.
void SyncPoint(Scene& scene) {
    (void)Physics::RaycastAll(scene, Vec3(0, 1000, 0), Vec3(0, 1, 0), 1.0f);
}

} // namespace

// Null is kept for a failed setup; a lost, stuck or interrupted run still returns a result with
// its reason. The request is copied because a replay overwrites parts of it.
std::optional<RunResult> Simulate(const SimulationRequest& requested, std::string& error) {
    SimulationRequest request = requested;
    // The section time limit does not come from the log, so replaying a run that ended as stuck
    // needs the limit it was recorded with.
    if (const InputLog* log = requested.replay) {
        request.level = log->level;
        request.seed = log->seed;
        request.cohort = log->cohort;
        request.botSeed = log->botSeed;
        request.sectionTemplate = log->sectionTemplate;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    auto game = PlaytestGame::Create({.contentDir = request.contentDir,
                                      .sharedContent = request.content,
                                      .cohort = request.cohort,
                                      .randomSeed = RunSeed(request.seed)},
                                     error);
    if (!game)
        return std::nullopt;
    if (request.onGameMade)
        request.onGameMade(*game);
    CoreController& core = game->Core();
    // The menus' first frame (the warm-up behind the main menu) before the run is set up.
    game->Step();
    if (request.afterFrame)
        request.afterFrame(*game, true);

    std::shared_ptr<ChallengeDef> alone;
    if (!request.sectionTemplate.empty()) {
        std::string loadError;
        std::shared_ptr<SceneObject> loaded =
            game->Content().LoadTemplate(request.sectionTemplate, loadError);
        // A template that loads but has no Section component is refused as well; loadError may
        // then be empty, and the message ends after the name.
        if (!loaded || !loaded->GetComponent<Section>()) {
            error = "no section template '" + request.sectionTemplate + "'" +
                    (loadError.empty() ? std::string() : ": " + loadError);
            return std::nullopt;
        }
        AssetRef<SceneObject> section(loaded, request.sectionTemplate);
        alone = std::make_shared<ChallengeDef>();
        alone->sections = {section};
    }
    // Seeded after the menu frame and the template load, so that draws made there cannot shift the
    // run's. The controller gets a different value derived from the same seed, so the two are not
    // seeded alike.
    Random::Seed(RunSeed(request.seed));
    core.SeedRandom(RunSeed(request.seed) ^ 0x9e3779b9u);
    core.SetCurrentLevelIdx(request.level, request.seed);
    if (alone) {
        core.StartChallenge(alone);
    } else {
        // A level with a section nothing can be drawn for would end early and look won.
        const LevelPreview preview = ComposeLevel(core, request.level, request.seed);
        for (const SectionPreview& s : preview.sections)
            if (s.sectionTemplate.empty()) {
                error = "level " + std::to_string(request.level) + " (seed " + std::to_string(request.seed) +
                        "): nothing can be drawn for section " + std::to_string(s.index) + " from " +
                        (s.source.empty() ? std::string("no pool") : s.source);
                return std::nullopt;
            }
        // The preview worked on this same controller, so level and seed are set again instead of
        // relying on what it left.
        core.SetCurrentLevelIdx(request.level, request.seed);
        core.ClearChallenge();
        core.Warmup();
        core.Go();
    }

    RunResult result;
    result.level = request.level;
    result.seed = request.seed;
    result.cohort = request.cohort;
    result.botSeed = request.botSeed;
    result.sectionCount = core.GetLevelSectionCount();

    bool ended = false;
    // Game time at which the current section began. The listeners and the loop share it: it times
    // cleared sections, drives the stuck limit and times a section left unfinished.
    double sectionStart = game->GameTime();
    auto beginSection = [&] {
        SectionOutcome s;
        s.index = core.CurrentSectionIdx();
        s.sectionTemplate = core.CurrentSectionPrefab() ? core.CurrentSectionPrefab().Path() : std::string();
        // A negative ballCount means unlimited and is stored as -1; otherwise the supply is what
        // the controller holds at this moment.
        if (const Section* section = core.CurrentSection())
            s.ballsGiven = section->ballCount < 0 ? -1 : core.RemainingBallCount();
        result.sections.push_back(s);
        sectionStart = game->GameTime();
    };
    const std::uint64_t onStart = core.onSectionStarted.AddListener([&] { beginSection(); });
    const std::uint64_t onThrow = core.onThrowBall.AddListener([&] {
        // Machine-gun balls are the fire mode's own, not taken from the section's supply.
        if (core.MachineGunBallCount() > 0) {
            result.machineGunBalls += 1;
            return;
        }
        // Automatic fire past the supply shoots free balls (raised before the shot takes its ball).
        const Section* section = core.CurrentSection();
        // With a supply of 3, the shots see 3, 2 and 1 balls remaining and are counted; a fourth
        // sees 0 and is not. An unlimited section skips this test, so its shots all count.
        if (section && section->ballCount >= 0 && core.RemainingBallCount() <= 0)
            return;
        result.ballsUsed += 1;
        if (!result.sections.empty())
            result.sections.back().ballsUsed += 1;
    });
    const std::uint64_t onExtra = core.onThrowExtraBall.AddListener([&] { result.extraBalls += 1; });
    const std::uint64_t onCurrency =
        core.onWinCurrency.AddListener([&](std::int32_t n) { result.currency += n; });
    const std::uint64_t onEnded = core.onSectionEnded.AddListener([&] {
        result.sectionsCleared += 1;
        if (!result.sections.empty()) {
            result.sections.back().cleared = true;
            result.sections.back().time = game->GameTime() - sectionStart;
        }
        // The frame number is part of the checkpoint, so a replay that clears the section even one
        // frame later counts as diverged.
        result.checkpoints.push_back(
            {game->FrameCount(), core.CurrentSectionIdx(), core.Score(), core.RemainingBallCount()});
        // The index starts at 0: of 4 sections, clearing index 3 wins, since 3 + 1 reaches 4.
        if (core.CurrentSectionIdx() + 1 >= core.GetLevelSectionCount()) {
            result.won = true;
            result.reason = "won";
            ended = true;
        }
    });
    const std::uint64_t onOver = core.onGameOver.AddListener([&] {
        const Section* section = core.CurrentSection();
        // The event does not say why the game ended, so the cause is worked out from the clock,
        // which runs from the first ball and not from the section's start. With durationMax 30 and
        // a first ball at 12, an end at 42.5 is out of time, while one at 40 is out of balls.
        const bool clock = section && section->durationMax > 0 && core.FirstBallTime() > 0 &&
                           game->GameTime() - core.FirstBallTime() > section->durationMax;
        result.reason = clock ? "out_of_time" : "out_of_balls";
        result.checkpoints.push_back(
            {game->FrameCount(), core.CurrentSectionIdx(), core.Score(), core.RemainingBallCount()});
        ended = true;
    });
    // The start above may have begun the first section before the listener was attached; it is
    // then opened by hand. The check for an empty list prevents a second entry.
    if (core.CurrentSection() && result.sections.empty())
        beginSection();

    PlaytestBot bot(request.botSeed, request.style);
    const auto playStart = std::chrono::steady_clock::now();
    std::size_t next = 0;
    bool wasExploding = false;
    std::int32_t lastMachineGun = 0;
    while (!ended) {
        if (request.stop && *request.stop) {
            result.reason = "interrupted";
            break;
        }
        // Read before the step, so a recorded action carries the number of the frame it was
        // applied ahead of, which is what the replay compares with.
        const long frame = game->FrameCount();
        SyncPoint(game->GetScene());
        if (request.replay) {
            const auto& entries = request.replay->entries;
            // Entries must be in frame order, as recording appends them: `next` only moves
            // forward, and one with a later frame holds back those behind it. Several entries of
            // one frame are applied together, in order.
            for (; next < entries.size() && entries[next].frame <= frame; ++next)
                Apply(entries[next].action, *game);
        } else {
            // Decide runs once a frame, and its whole list is made before the first action is
            // applied.
            for (const BotAction& a : bot.Decide(game->GetScene(), core, game->GameTime())) {
                Apply(a, *game);
                if (request.record)
                    request.record->entries.push_back({frame, a});
            }
        }
        game->Step();
        if (request.afterFrame)
            request.afterFrame(*game, true);
        // Only the change from off to on counts, so a mode that stays on over many frames is one
        // use.
        if (core.NextIsExploding() && !wasExploding)
            result.explosiveFireModes += 1;
        // A rise in the count is a new use: 0 to 10 counts, 10 to 9 does not, and 9 to 19 counts
        // again.
        if (core.MachineGunBallCount() > lastMachineGun)
            result.machineGunFireModes += 1;
        wasExploding = core.NextIsExploding();
        lastMachineGun = core.MachineGunBallCount();
        // Measured in game time, so a slow machine does not make a run stuck. The limit starts
        // afresh with each section, and a win or loss in this same frame keeps its own reason.
        if (!ended && game->GameTime() - sectionStart > request.sectionTimeLimit) {
            result.reason = "stuck in section " + std::to_string(core.CurrentSectionIdx()) +
                            (result.sections.empty() ? std::string()
                                                     : " (" + result.sections.back().sectionTemplate + ")");
            ended = true;
        }
    }
    result.playWallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
    // Taken before the frames played on below, which move the clock on and could change the score.
    const long endFrames = game->FrameCount();
    const double endTime = game->GameTime();
    const std::int32_t endScore = core.Score();
    // The listeners hold references to this function's locals and must not outlive them. Removing
    // them here also keeps the frames played on out of the result.
    core.onSectionStarted.RemoveListener(onStart);
    core.onThrowBall.RemoveListener(onThrow);
    core.onThrowExtraBall.RemoveListener(onExtra);
    core.onWinCurrency.RemoveListener(onCurrency);
    core.onSectionEnded.RemoveListener(onEnded);
    core.onGameOver.RemoveListener(onOver);
    // With playOn at 0 the clock already equals the limit and no frame is played.
    for (const double until = endTime + request.playOn; game->GameTime() < until;) {
        if (request.stop && *request.stop)
            break;
        game->Step();
        if (request.afterFrame)
            request.afterFrame(*game, false);
    }

    result.score = endScore;
    result.frames = endFrames;
    result.gameTime = endTime;
    // A win timed its last section when it was cleared; any other ending times it here, up to the
    // end of the run.
    if (!result.won && !result.sections.empty())
        result.sections.back().time = endTime - sectionStart;
    // A replay is the same run only when it meets every checkpoint and ends as the record did.
    const InputLog::Outcome outcome{result.frames, result.won, result.reason, result.score,
                                    result.sectionsCleared};
    if (request.replay && result.reason != "interrupted" &&
        (request.replay->checkpoints != result.checkpoints || request.replay->end != outcome)) {
        // A diverged replay does not count as won, even if the replayed run itself won.
        result.won = false;
        result.reason = "replay_diverged";
    }
    // The setup comes from the request as it was actually played, in the same fields a replay
    // reads at the start, so the log can rebuild the run by itself.
    if (request.record) {
        request.record->level = request.level;
        request.record->seed = request.seed;
        request.record->cohort = request.cohort;
        request.record->botSeed = request.botSeed;
        request.record->sectionTemplate = request.sectionTemplate;
        request.record->checkpoints = result.checkpoints;
        request.record->end = outcome;
    }
    result.wallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

// Both seeds move with k, so each try changes the run's draws and the bot's: k = 0 gives seed 100
// and bot seed 7, k = 3 gives 103 and 10. Fields not set here keep their defaults, the section
// time limit included.
SimulationRequest ExpertSectionTry(const std::string& contentDir, ContentDatabase* content,
                                   const std::string& sectionTemplate, int k) {
    SimulationRequest request{.contentDir = contentDir, .content = content};
    request.level = 5;
    request.seed = 100 + k;
    request.botSeed = static_cast<std::uint32_t>(7 + k);
    request.sectionTemplate = sectionTemplate;
    request.style = BotStyle::Expert();
    return request;
}

} // namespace sb
