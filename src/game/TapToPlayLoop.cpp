#include "src/game/TapToPlayLoop.h"

#include "engine/input/Input.h"
#include "src/toolkit/utils/UIUtils.h"

#include <random>

namespace sb {

void TapToPlayLoop::Start() {
    level = startLevel;
    // The app controller warms up the player's level on its own first frame.
    if (!app)
        WarmupLevel();
}

void TapToPlayLoop::WarmupLevel() {
    CoreController* c = core.Get();
    if (!c)
        return;
    if (!c->CurrentCanon() && canonPrefab)
        c->SetCanonPrefab(canonPrefab);
    if (AppController* a = app.Get()) {
        a->Quit();
        // A fixed seed (scripts, tests) overrides the career's draw so the layout is the same every run.
        if (seed >= 0) {
            c->SetCurrentLevelIdx(c->CurrentLevelIdx(), seed);
            c->Warmup();
        }
        endedAt = -1;
        return;
    }
    std::int32_t s = seed;
    if (s < 0)
        s = static_cast<std::int32_t>(std::random_device{}() % 2147483647u);
    c->SetCurrentLevelIdx(level, s);
    c->Warmup();
    endedAt = -1;
}

void TapToPlayLoop::FixSeeds() {
    seed = 0;
    CoreController* c = core.Get();
    if (!c || c->CurrentState() != GameState::WARMUP)
        return;
    // The level the warm-up shows (the app controller's choice, when there is one), again with seed 0.
    level = c->CurrentLevelIdx();
    c->SetCurrentLevelIdx(level, seed);
    c->Warmup();
}

void TapToPlayLoop::Update() {
    CoreController* c = core.Get();
    if (!c)
        return;
    const Input& input = Input::Get();
    if (SceneObject* h = hint.Get(); h && h->ActiveSelf() != (c->CurrentState() == GameState::WARMUP))
        h->SetActive(c->CurrentState() == GameState::WARMUP);
    switch (c->CurrentState()) {
    case GameState::WARMUP:
        if (!c->CurrentCanon() && canonPrefab)
            c->SetCanonPrefab(canonPrefab);
        if (input.GetMouseButtonDown(0) && !UIUtils::IsInputBlocked(input.MousePosition())) {
            if (AppController* a = app.Get())
                a->Go();
            else
                c->Go();
        }
        break;
    case GameState::LEVEL_TRANSITION:
    case GameState::GAME_OVER: {
        const double now = Time().Time();
        if (endedAt < 0) {
            endedAt = now;
            // Until the level-cleared panel takes over, a won level's currency is banked as it ends.
            if (AppController* a = app.Get(); a && c->CurrentState() == GameState::LEVEL_TRANSITION)
                a->ApplyPendingCurrency();
        } else if (now - endedAt >= restartDelay) {
            if (c->CurrentState() == GameState::LEVEL_TRANSITION)
                level += 1;
            WarmupLevel();
        }
        break;
    }
    default:
        endedAt = -1;
        break;
    }
}

void TapToPlayLoop::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("core", core);
    r.Field("app", app);
    r.Field("canonPrefab", canonPrefab);
    r.Field("hint", hint);
    r.Field("startLevel", startLevel);
    r.Field("restartDelay", restartDelay);
    r.Field("seed", seed);
    r.State("level", level);
}

} // namespace sb
