#pragma once

#include "src/core/CoreController.h"
#include "src/services/PublisherSdk.h"
#include "tests/support/core/CompositionFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sb::testing {

// A publisher SDK that records what the run asks of it and answers videos as the test decides.
class RecordingPublisherSdk final : public PublisherSdk {
public:
    bool videoSucceeds = true;
    std::vector<std::string> rewardedShown;
    std::vector<std::string> rewardedButtons;
    int interstitials = 0;
    int gamesPlayed = 0;

    bool IsRewardedVideoAvailable(bool) override { return true; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete, std::optional<std::string> type) override {
        rewardedShown.push_back(type.value_or(""));
        if (onComplete)
            onComplete(videoSucceeds);
    }
    void OnRewardedVideoButtonShown(const std::string& type) override { rewardedButtons.push_back(type); }
    void ShowInterstitial(std::function<void()> onComplete, bool, std::optional<std::string>) override {
        ++interstitials;
        if (onComplete)
            onComplete();
    }
    void IncrementGamesPlayed() override { ++gamesPlayed; }
    void ShowBanner(std::function<void()>) override {}
    void ShowCrossPromo(std::function<void()>, std::function<void()>) override {}
    void HideCrossPromo() override {}
    void OnGameInteractable() override {}
    void OnGameStarted() override {}
    void OnGameFinished(bool, double, const std::map<std::string, std::string>&) override {}
    std::string GetPlayerCohortName() override { return {}; }
    void RequestPrivacyApplicability(std::function<void(bool)> onAnswer) override {
        if (onAnswer)
            onAnswer(false);
    }
    void ShowGDPRSettings(std::function<void()> onClosed) override {
        if (onClosed)
            onClosed();
    }
};

// Options of a section made on the spot.
struct SectionSpec {
    int ballCount = 3;
    float durationMax = -1;
    bool winOnTimeout = false;
    bool autoFire = false;
    float addPostDelay = 0;
    int targets = 1;
    bool boss = false;
    bool currency = false;
};

// A core controller ready to run: its instance container, throw origins, cannon positions, a ball
// template, tuning with round numbers, and sections whose targets the test kills by hand.
class RunTest : public CompositionTest {
protected:
    RunTest();
    ~RunTest() override;

    // A section template with one group of `targets` live targets (no bodies: they only die when the
    // test says so).
    AssetRef<SceneObject> MakeSection(const std::string& path, const SectionSpec& spec);
    // A level of `count` sections of that shape (composition forces them in order).
    void UseLevel(int levelIdx, int count, const SectionSpec& spec);
    void UseLevel(int levelIdx, const std::vector<SectionSpec>& specs);

    // Warm-up, Go and the pre-section delay: the first section is being played.
    void StartPlaying();
    // Kills every live target of the current section.
    void ClearSection();
    void KillTarget(int index);
    std::vector<SceneObject*> Balls() const;
    double Now() const { return scene->Time().Time(); }

    RecordingPublisherSdk sdk;
    SceneObject* instanceCont = nullptr;
    SceneObject* throwOrigin = nullptr;
    SceneObject* rightOrigin = nullptr;
    SceneObject* cannonCont = nullptr;
    SceneObject* defaultPos = nullptr;
    SceneObject* rightPos = nullptr;
    std::shared_ptr<SceneObject> ballTemplate;
};

} // namespace sb::testing
