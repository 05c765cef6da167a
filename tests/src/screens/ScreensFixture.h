#pragma once

#include "engine/input/Input.h"
#include "src/services/ABFeatures.h"
#include "src/services/ChallengeDef.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/ui/UIIncrementableCounter.h"
#include "src/ui/UIMenusController.h"
#include "src/ui/UIRootController.h"
#include "src/ui/UITypes.h"
#include "tests/support/AppFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sb::testing {

// The run fixture's recording SDK behind a gate the screens' tests need: whether a video is loaded,
// and interstitials that end only when the test says so.
class GatedSdk final : public PublisherSdk {
public:
    // Keeps a reference, so the inner SDK has to outlive the gate. In ScreensTest it belongs to
    // the base class, which is destroyed later.
    explicit GatedSdk(RecordingPublisherSdk& inner) : inner_(inner) {}
    bool videoAvailable = true;
    bool holdInterstitials = false;
    std::vector<std::function<void()>> heldInterstitials;

    void EndInterstitials() {
        // Takes the list out before running it, so a callback that asks for another interstitial
        // adds to a fresh list and not to the one being walked. If holding is still on, that new
        // one waits for the next call.
        auto held = std::move(heldInterstitials);
        heldInterstitials.clear();
        for (auto& f : held)
            if (f)
                f();
    }

    bool IsRewardedVideoAvailable(bool log) override {
        // A closed gate answers without asking the inner SDK. It affects this answer alone:
        // ShowRewardedVideo() is passed on whatever its value.
        return videoAvailable && inner_.IsRewardedVideoAvailable(log);
    }
    void ShowRewardedVideo(std::function<void(bool)> onComplete, std::optional<std::string> type) override {
        inner_.ShowRewardedVideo(std::move(onComplete), std::move(type));
    }
    void OnRewardedVideoButtonShown(const std::string& type) override {
        inner_.OnRewardedVideoButtonShown(type);
    }
    void ShowInterstitial(std::function<void()> onComplete, bool ignore,
                          std::optional<std::string> type) override {
        if (!holdInterstitials)
            return inner_.ShowInterstitial(std::move(onComplete), ignore, std::move(type));
        // The inner SDK is not called for a held interstitial, so its counter is raised here and
        // reads the same whether or not the test holds them.
        ++inner_.interstitials;
        heldInterstitials.push_back(std::move(onComplete));
    }
    void IncrementGamesPlayed() override { inner_.IncrementGamesPlayed(); }
    void ShowBanner(std::function<void()> f) override { inner_.ShowBanner(std::move(f)); }
    void ShowCrossPromo(std::function<void()> a, std::function<void()> b) override {
        ++crossPromos;
        inner_.ShowCrossPromo(std::move(a), std::move(b));
    }
    void HideCrossPromo() override { inner_.HideCrossPromo(); }
    void OnGameInteractable() override { inner_.OnGameInteractable(); }
    void OnGameStarted() override { inner_.OnGameStarted(); }
    void OnGameFinished(bool w, double t, const std::map<std::string, std::string>& p) override {
        inner_.OnGameFinished(w, t, p);
    }
    std::string GetPlayerCohortName() override { return inner_.GetPlayerCohortName(); }
    // Answers from privacyApplies within the call and does not ask the inner SDK, so a test has to
    // set the field before the menu asks.
    void RequestPrivacyApplicability(std::function<void(bool)> f) override {
        if (f)
            f(privacyApplies);
    }
    void ShowGDPRSettings(std::function<void()> f) override { inner_.ShowGDPRSettings(std::move(f)); }

    bool privacyApplies = false;
    int crossPromos = 0;

private:
    RecordingPublisherSdk& inner_;
};

// A real run with the meta game and a menu root over it. The root is built inactive; Activate()
// turns it on just before the controllers, as the main scene does.
class ScreensTest : public AppTest {
protected:
    ScreensTest() : gated(sdk) {
        SceneService<PublisherSdk>::Provide(*scene, &gated);
        RegisterGameUiTypes();
        root = scene->CreateObject("Menus");
        root->SetActive(false);
        menus = root->AddComponent<UI::UIMenusController>();
        rootController = root->AddComponent<UIRootController>();
        rootController->appController = Ref<AppController>(app);
    }

    ~ScreensTest() override { SceneService<PublisherSdk>::Provide(*scene, &sdk); }

    // The order of the calls becomes the hierarchy order, and so the order of the names in
    // Shown().
    template <class T>
    T* AddMenu(const std::string& name) {
        SceneObject* o = scene->CreateObject(name, root);
        return o->AddComponent<T>();
    }
    void ActivateAll() {
        root->SetActive(true);
        Activate();
    }
    // Adds a challenge with a single default section to the meta game's pool. The definition is
    // returned for tests that need to compare it.
    std::shared_ptr<ChallengeDef> AddChallenge(const std::string& name, ChallengeType type) {
        auto challenge = std::make_shared<ChallengeDef>();
        challenge->SetName(name);
        challenge->type = type;
        challenge->sections = {MakeSection("templates/test/" + name, SectionSpec{})};
        meta->allChallenges.emplace_back(challenge, "defs/challenges/" + name);
        return challenge;
    }
    // Names of the menus whose objects are active, in hierarchy order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // Looks at a menu's own active flag and not at its parents', so before ActivateAll() it
        // still lists menus under the inactive root.
        for (const auto& m : menus->AllSubMenus())
            if (m && m->Owner().ActiveSelf())
                out.push_back(m->Owner().Name());
        return out;
    }

    // A counter on an object of its own (it counts on the unscaled clock, without a label).
    UI::UIIncrementableCounter* Counter(const std::string& name, SceneObject* parent) {
        return scene->CreateObject(name, parent)->AddComponent<UI::UIIncrementableCounter>();
    }
    SceneObject* Obj(const std::string& name, SceneObject* parent) {
        return scene->CreateObject(name, parent);
    }
    // The back button pressed and released, a frame each, as the drivers feed the input; the frame
    // after starts clean.
    void Back() {
        Input::Get().KeyDown(Key::ESCAPE);
        Input::Get().BeginFrame();
        Step();
        Input::Get().KeyUp(Key::ESCAPE);
        Input::Get().BeginFrame();
        Step();
        Input::Get().BeginFrame();
    }

    GatedSdk gated;
    SceneObject* root = nullptr;
    UI::UIMenusController* menus = nullptr;
    UIRootController* rootController = nullptr;
};

} // namespace sb::testing
