// What a script does before the first frame reaches what the player sees on it.
#include "engine/ui/Image.h"
#include "src/core/CoreController.h"
#include "src/ui/IconTexture.h"
#include "tests/app/AppFixture.h"

#include <fmt/format.h>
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

// Launching to the title and waiting there goes without a single error or warning: each is a fault
// of the game's set-up or of what the title shows.
TEST_F(FirstFrame, ALaunchToTheTitleLogsNoErrorAndNoWarning) {
    const LogCapture log;
    Load();
    Play("", 2);
    EXPECT_THAT(log.Messages(LogLevel::ERROR), ::testing::IsEmpty());
    EXPECT_THAT(log.Messages(LogLevel::WARNING), ::testing::IsEmpty());
}

// The title's first frame hides the in-game screen (the warm-up's return to the title): a run started
// in that same moment must still show it, not let its finished hide switch it off a frame later.
TEST_F(FirstFrame, ARunStartedOnTheFirstFrameShowsTheInGameScreen) {
    Load();
    const LogCapture log;
    for (const double at : {0.0, 0.02}) {
        SCOPED_TRACE(at);
        Play(fmt::format(R"({{"at": {}, "do": "tap", "path": "UI/Menus/MainMenu/PlayArea"}})"
                         "\n",
                         at),
             1);
        SceneObject* screen = game->GetScene().Find("UI/Menus/CoreGame");
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->ActiveInHierarchy()) << "the in-game screen went off during the run";
        game.reset();
        Application::SetDataFolder({});
        Input::Get().Reset();
        Load();
    }
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u) << log.Messages(LogLevel::ERROR).front();
}

// Icons are painted when first looked at, not at launch: on the title's first frame the icons it
// shows are painted by the first look (a backend's upload), and those of closed screens never were.
TEST_F(FirstFrame, TheTitleShowsItsIconsAndLeavesTheOthersUnpainted) {
    Load();
    Frame();
    int shown = 0, hidden = 0;
    for (Image* image : game->GetScene().FindComponents<Image>(true)) {
        const auto* icon = dynamic_cast<const IconTexture*>(image->texture.Get());
        if (!icon)
            continue;
        if (!image->IsActiveAndEnabled()) {
            hidden += icon->Drawn() ? 0 : 1;
            continue;
        }
        ++shown;
        int covered = 0;
        for (std::size_t i = 3; i < icon->Pixels().size(); i += 4)
            covered += icon->Pixels()[i] > 0 ? 1 : 0;
        EXPECT_GT(covered, 0) << image->Owner().Name() << " shows an empty icon";
    }
    EXPECT_GT(shown, 0) << "the title shows no icon any more: this test looks at nothing";
    EXPECT_GT(hidden, 0) << "every icon was painted at launch";
}

} // namespace
} // namespace sb::testing
