// What a script does before the first frame reaches what the player sees on it.
#include "src/core/CoreController.h"
#include "tests/app/AppFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

class FirstFrame : public GameTest {};

TEST_F(FirstFrame, ATapAtTimeZeroOnTheTitleStartsTheRun) {
    Load();
    const LogCapture log;
    bool ok = false;
    Play(R"({"at": 0, "do": "tap", "path": "UI/Menus/MainMenu/PlayArea"})"
         "\n",
         1, &ok);
    EXPECT_TRUE(ok);
    auto* core = game->GetScene().FindComponent<CoreController>();
    ASSERT_TRUE(core);
    EXPECT_NE(core->CurrentState(), GameState::WARMUP) << "the tap landed on a menu on its way out";
    EXPECT_THAT(log.Messages(LogLevel::WARNING),
                ::testing::Not(::testing::Contains(::testing::HasSubstr("lands on"))));
}

} // namespace
} // namespace sb::testing
