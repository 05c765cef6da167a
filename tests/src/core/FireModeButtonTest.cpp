/*
 * Checks the fire mode button against a live core: the gauge value it reports, its ready state,
 * the tutorial it shows and the video offer. The fixture wires button, core and tutorial together,
 * and a listener keeps the last reported progress in shown. Tests change the core directly, so
 * they call Refresh before reading the button. The last test covers how a cannon made from a
 * template turns with the aim.
 */
#include "src/core/FireModeButton.h"
#include "src/core/Cannon.h"
#include "tests/support/core/RunFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

struct Tutorial final : IFireModeTutorial {
    bool seen = false;
    bool WasFireModeTutoSeen() const override { return seen; }
    void SetFireModeTutoSeen() override { seen = true; }
};

class FireModeButtonTest : public RunTest {
protected:
    FireModeButtonTest() {
        SceneObject* o = scene->CreateObject("FireModeButton");
        button = o->AddComponent<FireModeButton>();
        button->core = Ref<CoreController>(core);
        tuto = scene->CreateObject("Tuto", o);
        button->tuto = Ref<SceneObject>(tuto);
        button->onProgress.AddListener([this](float p) { shown = p; });
        button->Setup(&tutorial);
    }
    FireModeButton* button = nullptr;
    SceneObject* tuto = nullptr;
    Tutorial tutorial;
    // Starts outside the gauge's 0 to 1 range, so a progress event that never came cannot pass for
    // a real value.
    float shown = -1;
};

TEST_F(FireModeButtonTest, TheGaugeShowsTheMeterOrTheBurstAndTheReadyStateDrivesTheOffers) {
    UseLevel(0, 1, SectionSpec{.ballCount = 3});
    StartPlaying();
    core->SetFireModeScore(50);
    button->Refresh(&tutorial);
    // A score of 50 reads as 0.5, half of the full 100 set below.
    EXPECT_FLOAT_EQ(shown, 0.5f);
    EXPECT_FALSE(button->WasReady());
    EXPECT_FALSE(tuto->ActiveSelf());

    core->SetFireModeScore(100);
    button->Refresh(&tutorial);
    EXPECT_TRUE(button->WasReady());
    EXPECT_TRUE(tuto->ActiveSelf()) << "ready and the tutorial not seen yet";

    button->Press();
    EXPECT_TRUE(tutorial.seen);
    EXPECT_EQ(core->FireModeScore(), 0);
    EXPECT_EQ(core->MachineGunBallCount(), 5);
    button->Refresh(&tutorial);
    // While a burst is pending the gauge follows its balls and not the meter, which is at 0: 5 of
    // 5 gives 1.0, and one throw later 4 of 5 gives 0.8.
    EXPECT_FLOAT_EQ(shown, 1.0f) << "a full burst";
    core->Throw({0, 0, 1});
    button->Refresh(&tutorial);
    EXPECT_FLOAT_EQ(shown, 0.8f);
    EXPECT_EQ(sdk.rewardedButtons, (std::vector<std::string>{"Core_FireMode"}))
        << "no longer ready: the button turns into a video offer";
    EXPECT_FALSE(tuto->ActiveSelf());
}

TEST_F(FireModeButtonTest, TheCannonLooksAlongTheAimAndIgnoresAZeroAim) {
    auto cannonTemplate = std::make_shared<SceneObject>("Cannon");
    auto* cannon = cannonTemplate->AddComponent<Cannon>();
    auto pivot = std::make_unique<SceneObject>("Pivot");
    cannon->rotationRoot = Ref<SceneObject>(cannonTemplate->AttachChild(std::move(pivot)));
    core->SetCannonPrefab(AssetRef<SceneObject>(cannonTemplate, "templates/test/cannon"));
    ASSERT_NE(core->CurrentCannon(), nullptr);
    EXPECT_EQ(cannonCont->ChildCount(), 1u);
    Cannon* live = core->CurrentCannon();
    live->SetDir({1, 0, 1});
    const Vec3 f = live->rotationRoot->Forward();
    EXPECT_NEAR(f.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(f.z, 0.7071f, 1e-4f);
    live->SetDir({0, 0, 0});
    // A zero vector has no direction, so the cannon keeps its last heading, still 0.7071 from the
    // normalised {1, 0, 1}.
    EXPECT_NEAR(live->rotationRoot->Forward().x, 0.7071f, 1e-4f);
    core->SetCannonPrefab(AssetRef<SceneObject>(cannonTemplate, "templates/test/cannon"));
    Step();
    // Counted only after a step, by which time the replaced cannon has left the container.
    EXPECT_EQ(cannonCont->ChildCount(), 1u) << "the old cannon went";
}

} // namespace
} // namespace sb::testing
