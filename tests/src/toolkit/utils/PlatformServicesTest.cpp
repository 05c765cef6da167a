/*
 * Checks two helpers that reach the device through the global DeviceBridges: opening a rating
 * address and following the system's rotation setting. Neither touches a real device, since the
 * fixtures install a recording URL opener or a recording Android bridge and the tests read back
 * what arrived. These hooks are process-wide, so each fixture's destructor puts them back. One
 * plain test covers the address rules for all three platforms by passing the platform as an
 * argument.
 */
#include "engine/platform/RecordingAndroidBridge.h"
#include "engine/scene/Screen.h"
#include "src/toolkit/utils/RatingManager.h"
#include "src/toolkit/utils/ScreenAutorotation.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace sb::testing {
namespace {

class RatingTest : public SceneFixture {
protected:
    RatingTest() {
        // The opener reports success for whatever reaches it, so a false result in these tests
        // comes from the code in front of it.
        DeviceBridges::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener captures this fixture, and would be left pointing at a dead object if it stayed
    // installed for the next test.
    ~RatingTest() override { DeviceBridges::SetUrlOpener(nullptr); }
    RatingManager* Make(std::vector<RatingPlatformConf> entries) {
        auto conf = std::make_shared<RatingConf>();
        conf->platformsConf = std::move(entries);
        auto* m = scene->CreateObject("Rating")->AddComponent<RatingManager>();
        m->conf = AssetRef<RatingConf>(conf, "defs/rating");
        return m;
    }
    std::vector<std::string> opened;
};

TEST_F(RatingTest, OpensTheAddressOfTheRunningPlatform) {
    // The entry for the running platform stands second, so on a host other than Android simply
    // taking the first entry would open the wrong address.
    Make({{RuntimePlatform::ANDROID, "https://play.example/store"},
          {Application::Platform(), "https://here.example/rate"}});
    EXPECT_TRUE(RatingManager::TryOpenRating());
    EXPECT_EQ(opened, std::vector<std::string>{"https://here.example/rate"});
}

TEST_F(RatingTest, NoInstanceOrNoEntryForThisPlatformIsAnError) {
    EXPECT_FALSE(RatingManager::TryOpenRating());
    EXPECT_TRUE(
        log.Contains(LogLevel::ERROR, "TryOpenRating but there is not RatingManager instance in the scene."));
    // Picks a platform that is sure to differ from the host: Android on iOS, and iOS everywhere
    // else. The configuration is then filled but has no match.
    const RuntimePlatform other =
        Application::Platform() == RuntimePlatform::IOS ? RuntimePlatform::ANDROID : RuntimePlatform::IOS;
    RatingManager* m = Make({{other, "https://elsewhere.example"}});
    EXPECT_FALSE(m->OpenRating());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "OpenRating called but no conf defined for current platform."));
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatingTest, OnlyWebAddressesAreEverOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://store.example/app?id=1", true},
        {"HTTP://store.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://store.example/a b", false},
        {"https://store.example/\n--flag", false},
        {"", false},
    };
    for (auto [url, ok] : cases) {
        opened.clear();
        EXPECT_EQ(DeviceBridges::OpenUrl(url), ok) << url;
        EXPECT_EQ(opened.size(), ok ? 1u : 0u) << url;
    }
    // The line break of the refused address appears as "?" in the message, so an address cannot
    // start a new line in the log.
    EXPECT_TRUE(
        log.Contains(LogLevel::ERROR,
                     "Refusing to open 'https://store.example/?--flag': only http and https addresses are "
                     "opened"));
    Make({{Application::Platform(), "ftp://store.example"}});
    opened.clear();
    EXPECT_FALSE(RatingManager::TryOpenRating()) << "a refused address is not reported as opened";
}

TEST(StoreAddressTest, EachStoreSchemeOpensOnItsOwnPhoneOnly) {
    struct Case {
        const char* url;
        bool desktop, android, ios;
    };
    const Case cases[] = {
        {"https://store.example/app", true, true, true},
        {"market://details?id=com.example.game", false, true, false},
        {"MARKET://details?id=x", false, true, false},
        {"itms-apps://itunes.apple.com/app/id123?action=write-review", false, false, true},
        {"market:///details", false, false, false},
        {"market://details?id=a b", false, false, false},
        {"itms://itunes.apple.com/app/id1", false, false, false},
        {"intent://scan#Intent;end", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceBridges::IsOpenableUrl(c.url, RuntimePlatform::DESKTOP), c.desktop) << c.url;
        EXPECT_EQ(DeviceBridges::IsOpenableUrl(c.url, RuntimePlatform::ANDROID), c.android) << c.url;
        EXPECT_EQ(DeviceBridges::IsOpenableUrl(c.url, RuntimePlatform::IOS), c.ios) << c.url;
    }
}

class AutorotationTest : public SceneFixture {
protected:
    ~AutorotationTest() override {
        DeviceBridges::SetAndroid(nullptr);
        DeviceBridges::SetAllowedAutoRotations({});
    }
};

TEST_F(AutorotationTest, FollowsTheDeviceSettingAndCountsFailuresAsOff) {
    auto bridge = std::make_shared<RecordingAndroidBridge>();
    DeviceBridges::SetAndroid(bridge);
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool on;
    };
    // The cases build on each other and their order matters. They share one bridge, a class marked
    // missing stays missing, and the last case removes the bridge altogether.
    const Case cases[] = {
        {"rotation on", [&] { bridge->SetResult("getInt", std::int32_t{1}); }, true},
        {"rotation off", [&] { bridge->SetResult("getInt", std::int32_t{0}); }, false},
        {"the setting is missing", [&] { bridge->SetResult("getInt", JavaValue{}); }, false},
        {"no settings class", [&] { bridge->SetMissingClass("android.provider.Settings$System"); }, false},
        {"no Android runtime", [&] { DeviceBridges::SetAndroid(nullptr); }, false},
    };
    SceneObject* o = scene->CreateObject("Rotation");
    // The component is added while the object is off, so its start-up runs at the SetActive(true)
    // below, before the first case.
    o->SetActive(false);
    auto* rotation = o->AddComponent<ScreenAutorotation>();
    o->SetActive(true);
    for (const Case& c : cases) {
        // Starts each case from the opposite of the expected flags and from a fixed orientation,
        // so a focus event that changed nothing would fail both checks.
        DeviceBridges::SetAllowedAutoRotations({!c.on, !c.on, !c.on, !c.on});
        Screen::SetOrientation(ScreenOrientation::PORTRAIT);
        c.setup();
        ApplicationEvents::OnFocus().Invoke(true);
        EXPECT_EQ(DeviceBridges::AllowedAutoRotations(), (AutoRotationAllowed{c.on, c.on, c.on, c.on}))
            << c.what;
        EXPECT_EQ(Screen::Orientation(), ScreenOrientation::AUTO_ROTATION) << c.what;
    }
    // A fresh bridge is needed here: the old one lacks the settings class and was uninstalled by
    // the last case.
    bridge = std::make_shared<RecordingAndroidBridge>();
    DeviceBridges::SetAndroid(bridge);
    bridge->SetResult("getInt", std::int32_t{1});
    ApplicationEvents::OnFocus().Invoke(false);
    EXPECT_TRUE(bridge->Entries().empty()) << "losing the focus reads nothing";
    rotation->Apply();
    std::vector<std::string> calls;
    for (const auto& e : bridge->Entries())
        calls.push_back(e.kind + " " + e.name);
    // Release entries carry no name, hence the bare "release ". There are two because two Java
    // references were obtained, the content resolver and the settings class.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"call getContentResolver", "class android.provider.Settings$System",
                                        "static call getInt", "release ", "release "}));
    EXPECT_EQ(std::get<std::string>(bridge->EntriesOf("static call")[0].args[1]), "accelerometer_rotation");
}

} // namespace
} // namespace sb::testing
