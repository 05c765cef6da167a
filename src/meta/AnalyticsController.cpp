/*
 * Sends the game's events to the analytics sink as text ids joined with colons, and reports the
 * start and end of runs to the publisher SDK. Start attaches the handlers and then initialises the
 * sink. Each handler builds its ids inside Guarded from small accessors, several of which throw
 * when their value is missing; Guarded logs that and ends the block. Both services are looked up
 * in the scene at the moment of use, and without them the calls are skipped.
 */
#include "src/meta/AnalyticsController.h"

#include "src/services/SceneService.h"

#include "engine/base/Log.h"
#include "src/meta/AnalyticsSink.h"
#include "src/meta/AppController.h"
#include "src/services/PublisherSdk.h"

#include <stdexcept>

namespace sb {

namespace {
// Throws rather than returning null, so that a block run by Guarded stops at the missing value.
// Call it only from inside such a block.
CoreController& CoreOf(const Ref<AppController>& app) {
    if (!app || !app->coreGame)
        throw std::runtime_error("no core controller");
    return *app->coreGame;
}
} // namespace

void AnalyticsController::Start() {
    const Ref<AnalyticsController> self(this);
    auto bind = [self](void (AnalyticsController::*handler)()) {
        return [self, handler] {
            if (self)
                ((*self).*handler)();
        };
    };
    if (app && app->coreGame) {
        CoreController& core = *app->coreGame;
        core.onGameStarted.AddListener(bind(&AnalyticsController::OnGameStarted));
        core.onGameOver.AddListener(bind(&AnalyticsController::OnGameOver));
        core.onSectionEnded.AddListener(bind(&AnalyticsController::OnSectionEnded));
        core.onSectionStarted.AddListener(bind(&AnalyticsController::OnSectionStarted));
        core.onGameContinued.AddListener(bind(&AnalyticsController::OnGameContinued));
        core.onChallengeSucceed.AddListener([self](std::shared_ptr<ChallengeDef> challenge) {
            if (self)
                self->OnChallengeSucceed(challenge);
        });
    }
    if (app) {
        app->onLevelChanged.AddListener(bind(&AnalyticsController::OnLevelChanged));
        app->onCannonSkinChanged.AddListener(bind(&AnalyticsController::OnCannonSkinChanged));
    }
    if (AnalyticsSink* sink = SceneService<AnalyticsSink>::Of(GetScene()))
        sink->Initialize();
}

// Events sent before the throw stay sent; only the remainder of the block is lost. Just exceptions
// derived from std::exception are caught, so the accessors have to throw those.
void AnalyticsController::Guarded(const char* what, const std::function<void()>& send) {
    try {
        send();
    } catch (const std::exception& e) {
        Log::Error(std::string("Analytics ") + what + " not sent: " + e.what(), this);
    }
}

void AnalyticsController::Send(const std::string& id) const {
    if (AnalyticsSink* sink = SceneService<AnalyticsSink>::Of(GetScene()))
        sink->DesignEvent(id);
}

std::string AnalyticsController::Level() const {
    if (!app)
        throw std::runtime_error("no app controller");
    return std::to_string(app->GetPlayerLevel());
}

// The name comes from the scene object that carries the section, not from the section component.
std::string AnalyticsController::SectionName() const {
    const Section* section = CoreOf(app).CurrentSection();
    if (!section)
        throw std::runtime_error("no current section");
    return section->Owner().Name();
}

std::string AnalyticsController::SectionIndex() const {
    return std::to_string(CoreOf(app).CurrentSectionIdx());
}

// An empty result means that no challenge is running. The start and game-over handlers use it to
// choose between a Level and a Challenge id, so here a missing challenge is not an error.
std::string AnalyticsController::ChallengeName() const {
    const std::shared_ptr<Asset>& challenge = CoreOf(app).CurrentChallenge();
    return challenge ? challenge->Name() : std::string();
}

std::string AnalyticsController::CannonSkinName() const {
    if (!app || !app->CurrentCannonSkin())
        throw std::runtime_error("no current cannon skin");
    return app->CurrentCannonSkin()->Name();
}

void AnalyticsController::OnGameStarted() {
    Guarded("run start", [&] {
        if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
            sdk->OnGameStarted();
        const std::string challenge = ChallengeName();
        // Sent before the skin event, so a missing skin cannot suppress it. At player level 12
        // without a challenge the id is Level:12:Started.
        Send(challenge.empty() ? "Level:" + Level() + ":Started" : "Challenge:" + challenge + ":Started");
        Send("CanonSkinStartGame:" + CannonSkinName());
    });
}

void AnalyticsController::OnSectionStarted() {
    Guarded("section start", [&] { Send("SectionStarted:" + SectionName()); });
}

void AnalyticsController::OnSectionEnded() {
    // Two separate blocks: if the section has no name to send, the level-won check below still
    // runs.
    Guarded("section end", [&] { Send("SectionSucceed:" + SectionName()); });
    Guarded("level won", [&] {
        CoreController& core = CoreOf(app);
        // Leaves the block unless this was the last section (index 2 of 3 gives 2 + 1 == 3) or the
        // core forces the win.
        if (core.CurrentSectionIdx() + 1 != core.GetLevelSectionCount() && !core.ForceLevelWinOnSectionEnd)
            return;
        if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
            sdk->OnGameFinished(true, static_cast<double>(core.Score()), {});
        Send("Level:" + Level() + ":Won");
    });
}

void AnalyticsController::OnGameOver() {
    Guarded("game over", [&] {
        CoreController& core = CoreOf(app);
        // The SDK hears of the finished run first, so it is told even when the section name below
        // throws.
        if (PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene()))
            sdk->OnGameFinished(false, static_cast<double>(core.Score()), {});
        Send("SectionFailed:" + SectionName());
        Send("SectionFailedIndex:" + SectionIndex());
        const std::string challenge = ChallengeName();
        Send(challenge.empty() ? "Level:" + Level() + ":Failed" : "Challenge:" + challenge + ":Failed");
    });
}

void AnalyticsController::OnGameContinued() {
    Guarded("second chance", [&] {
        Send("SectionContinued:" + SectionName());
        Send("SectionContinuedIndex:" + SectionIndex());
    });
}

void AnalyticsController::OnChallengeSucceed(const std::shared_ptr<Asset>& challenge) {
    Guarded("challenge won", [&] {
        // The challenge is the one handed over by the event, not the core's current one, and a
        // null one is logged through Guarded.
        if (!challenge)
            throw std::runtime_error("no challenge");
        Send("Challenge:" + challenge->Name() + ":Completed");
    });
}

void AnalyticsController::OnLevelChanged() {
    Guarded("level up", [&] { Send("LevelUp:" + Level()); });
}

void AnalyticsController::OnCannonSkinChanged() {
    Guarded("skin selection", [&] { Send("CanonSkinSelect:" + CannonSkinName()); });
}

void AnalyticsController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("app", app);
}

} // namespace sb
