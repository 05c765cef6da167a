#include "src/game/TapToPlayLoop.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

class TapToPlayLoopTest : public AppTest {
protected:
    TapToPlayLoop* AddLoop() {
        SceneObject* holder = scene->CreateObject("Loop");
        holder->SetActive(false);
        auto* loop = holder->AddComponent<TapToPlayLoop>();
        loop->core = Ref<CoreController>(core);
        loop->app = Ref<AppController>(app);
        holder->SetActive(true);
        return loop;
    }
    std::int64_t Banked() { return Data().inventory.GetCount(SavedDataTUType::CURRENCY); }
};

// The stand-in loop is the only way out of a run in the placeholder scene, so it must bank what
// the level paid, and only for a won level.
TEST_F(TapToPlayLoopTest, AWonLevelsCurrencyIsBankedAndALostOneIsNot) {
    Activate();
    TapToPlayLoop* loop = AddLoop();
    Step();
    LoseRun();
    core->onWinCurrency.Invoke(40); // paid during the run, then lost
    StepSeconds(loop->restartDelay + 0.5);
    EXPECT_EQ(Banked(), 0) << "a lost run banks nothing";

    core->onGameStarted.AddListener([&] { core->onWinCurrency.Invoke(25); }); // paid in the won run
    WinRun();
    for (int i = 0; i < 600 && core->CurrentState() != GameState::LEVEL_TRANSITION; ++i)
        Step();
    ASSERT_EQ(core->CurrentState(), GameState::LEVEL_TRANSITION);
    Step(); // the loop sees the level end
    EXPECT_EQ(Banked(), 25);
    EXPECT_EQ(app->PendingCurrency(), 0);
    StepSeconds(loop->restartDelay + 0.5);
    EXPECT_EQ(core->CurrentState(), GameState::WARMUP) << "the next attempt warms up";
    EXPECT_EQ(Banked(), 25) << "banked once";
}

} // namespace
} // namespace sb::testing
