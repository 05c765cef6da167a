/*
 * Checks vibrations from the throttle down to the Java calls they turn into. VibrationManager
 * decides whether a request passes, by strength and by time since the last one played, and
 * AndroidVibrationManager turns it into a call that depends on the SDK level. A recording bridge
 * stands in for the Android runtime, so the tests read back names, signatures and arguments. The
 * managers and DeviceBridges hold static state, so the fixture resets them around each test, and a
 * test that swaps the bridge must do so before the calls it wants recorded.
 */
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/RecordingAndroidBridge.h"
#include "src/toolkit/vibration/AndroidVibrationManager.h"
#include "src/toolkit/vibration/IosTapticManager.h"
#include "src/toolkit/vibration/VibrationManager.h"

#include <gmock/gmock.h>

namespace sb::Vibration {
namespace {

class VibrationTest : public ::testing::Test {
protected:
    // Starts at level 30, where effects with an amplitude are used; tests for older devices call
    // UseSdk again.
    VibrationTest() {
        VibrationManager::Reset();
        UseSdk(30);
    }
    // The bridge, the vibrator and the time source are static and would outlive the test. Some of
    // them are lambdas that refer to locals of a test body, so they are removed before anything
    // else can call them.
    ~VibrationTest() override {
        DeviceBridges::SetAndroid(nullptr);
        DeviceBridges::SetVibrator(nullptr);
        VibrationManager::Reset();
        VibrationManager::SetTimeSource(nullptr);
    }
    // Installs a fresh bridge, so calls recorded on the previous one are no longer seen through
    // the fixture. The DEFAULT_AMPLITUDE of -1 is what later turns up in the expected one-shots.
    void UseSdk(int level) {
        bridge = std::make_shared<RecordingAndroidBridge>();
        bridge->SetStaticInt("android.os.Build$VERSION", "SDK_INT", level);
        bridge->SetStaticInt("android.os.VibrationEffect", "DEFAULT_AMPLITUDE", -1);
        DeviceBridges::SetAndroid(bridge);
    }
    // The vibrator's "vibrate" calls, as (signature, first argument as text).
    std::vector<std::string> Vibrations() const {
        std::vector<std::string> out;
        for (const auto& e : bridge->EntriesOf("call"))
            if (e.name == "vibrate") {
                std::string arg;
                // The argument's type tells the two forms apart: a 64-bit integer is the plain
                // call's length in milliseconds, and a Java object is an effect, shown by the name
                // the bridge gives it.
                if (const auto* ms = std::get_if<std::int64_t>(&e.args[0]))
                    arg = std::to_string(*ms) + " ms";
                else if (const auto* o = std::get_if<JavaObject>(&e.args[0]))
                    arg = bridge->NameOf(*o);
                out.push_back(e.target + "." + e.name + e.signature + " " + arg);
            }
        return out;
    }
    std::shared_ptr<RecordingAndroidBridge> bridge;
    LogCapture log;
};

TEST_F(VibrationTest, TheThrottleDropsOnlyWhatIsNotStrongerAndTooSoon) {
    using T = VibrationType;
    struct Case {
        const char* what;
        std::vector<std::pair<T, float>> calls;
        int played;
    };
    // A request passes if it is stronger than the last one played or the wait is over, which these
    // cases place between 0.0625 and about 0.1 s. The first one passes at time 0 because a reset
    // leaves the last time at -1. In the last case the third comes 0.0625 s after the dropped one
    // but 0.125 s after the medium, so it plays.
    const Case cases[] = {
        {"small twice 0.05 s apart", {{T::SMALL, 1}, {T::SMALL, 1.05f}}, 1},
        {"small then medium 0.05 s apart", {{T::SMALL, 1}, {T::MEDIUM, 1.05f}}, 2},
        {"medium then small 0.05 s apart", {{T::MEDIUM, 1}, {T::SMALL, 1.05f}}, 1},
        {"medium then small 0.1 s apart", {{T::MEDIUM, 1}, {T::SMALL, 1.1f}}, 2},
        {"medium then small later still", {{T::MEDIUM, 1}, {T::SMALL, 1.125f}}, 2},
        {"big then big just too soon", {{T::BIG, 2}, {T::BIG, 2.0625f}}, 1},
        {"the very first one, at time 0", {{T::SMALL, 0}}, 1},
        {"a dropped one does not move the window",
         {{T::MEDIUM, 1}, {T::SMALL, 1.0625f}, {T::SMALL, 1.125f}},
         2},
    };
    for (const Case& c : cases) {
        // Both are needed between cases: the reset forgets the last type and time, and clearing
        // the bridge keeps the count to this case alone.
        VibrationManager::Reset();
        bridge->Clear();
        for (auto [type, time] : c.calls)
            VibrationManager::Vibrate(type, time);
        EXPECT_EQ(static_cast<int>(Vibrations().size()), c.played) << c.what;
    }
}

TEST_F(VibrationTest, EveryDecisionIsLoggedWithTheFixedTexts) {
    VibrationManager::Vibrate(VibrationType::MEDIUM, 0.5f);
    // The gap of 0.5625 - 0.5 = 0.0625 is exact in binary, so the number in the expected text has
    // no rounding tail. The text names the refused type first, then the last one played.
    VibrationManager::Vibrate(VibrationType::SMALL, 0.5625f);
    VibrationManager::Enabled = false;
    VibrationManager::Vibrate(VibrationType::BIG, 3);
    EXPECT_EQ(log.Messages(LogLevel::INFO),
              (std::vector<std::string>{
                  "Vibrate MEDIUM",
                  "Vibration ignored (lower or equal type SMALL / MEDIUM and delay not done 0.0625) ",
                  "Vibration disabled"}));
    log.Clear();
    VibrationManager::Enabled = true;
    VibrationManager::LogEnabled = false;
    VibrationManager::Vibrate(VibrationType::BIG, 4);
    // Same time and same strength, so this one is dropped; with the log off neither the play nor
    // the refusal may leave a line.
    VibrationManager::Vibrate(VibrationType::BIG, 4);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VibrationTest, DisabledVibrationsNeverReachTheDeviceNorMoveTheThrottle) {
    VibrationManager::Enabled = false;
    VibrationManager::Vibrate(VibrationType::BIG, 1);
    // No entry at all means that not even the vibrator service was looked up.
    EXPECT_TRUE(bridge->Entries().empty());
    // These are the values left by the reset, so a disabled request does not count as the last
    // one.
    EXPECT_EQ(VibrationManager::lastVibrationFrameTime, -1);
    EXPECT_EQ(VibrationManager::lastVibrationType, VibrationType::SMALL);
}

TEST_F(VibrationTest, StrengthsBecomeOneShotsWithTheirLengthAndAmplitude) {
    // The times are a second apart to keep the throttle out of the way.
    VibrationManager::Vibrate(VibrationType::SMALL, 1);
    VibrationManager::Vibrate(VibrationType::MEDIUM, 2);
    VibrationManager::Vibrate(VibrationType::BIG, 3);
    std::vector<std::string> shots;
    for (const auto& e : bridge->EntriesOf("static call")) {
        ASSERT_EQ(e.target, "android.os.VibrationEffect");
        ASSERT_EQ(e.signature, "(JI)Landroid/os/VibrationEffect;");
        shots.push_back(e.name + " " + std::to_string(std::get<std::int64_t>(e.args[0])) + " " +
                        std::to_string(std::get<std::int32_t>(e.args[1])));
    }
    // The strongest one has no amplitude of its own: the -1 is the DEFAULT_AMPLITUDE the fixture's
    // bridge answers.
    EXPECT_EQ(shots, (std::vector<std::string>{"createOneShot 25 64", "createOneShot 100 128",
                                               "createOneShot 300 -1"}));
    EXPECT_THAT(Vibrations(),
                ::testing::Each("vibrator.vibrate(Landroid/os/VibrationEffect;)V createOneShot"));
    // Each also holds for an empty list, so the number of calls is checked as well.
    EXPECT_EQ(Vibrations().size(), 3u);
    // The service and the SDK level were fetched once.
    int services = 0, sdkReads = 0;
    for (const auto& e : bridge->Entries()) {
        // A comparison adds 0 or 1, so these sums count the matching entries.
        services += e.name == "getSystemService";
        sdkReads += e.name == "SDK_INT";
    }
    EXPECT_EQ(services, 1);
    EXPECT_EQ(sdkReads, 1);
}

TEST_F(VibrationTest, OldDevicesGetThePlainCallWithoutAmplitude) {
    // VibrationEffect came with level 26, so 25 is the last level that must do without it.
    UseSdk(25);
    VibrationManager::Vibrate(VibrationType::MEDIUM, 1);
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"vibrator.vibrate(J)V 100 ms"});
    EXPECT_TRUE(bridge->EntriesOf("static call").empty());
    EXPECT_FALSE(AndroidVibrationManager::HasAmplituideControl());
    for (const auto& e : bridge->EntriesOf("call"))
        EXPECT_NE(e.name, "hasAmplitudeControl") << "not asked below 26";

    // The service was already fetched by the vibration above, so after clearing, the waveform is
    // the only call left to record.
    bridge->Clear();
    AndroidVibrationManager::CreateWaveform({0, 50, 20, 50}, {0, 255, 0, 128}, -1);
    const auto calls = bridge->EntriesOf("call");
    ASSERT_EQ(calls.size(), 1u);
    // The signature has only the long array of timings and the int for the repeat index.
    EXPECT_EQ(calls[0].signature, "([JI)V") << "amplitudes are dropped";
    EXPECT_EQ(std::get<std::vector<std::int64_t>>(calls[0].args[0]),
              (std::vector<std::int64_t>{0, 50, 20, 50}));
}

TEST_F(VibrationTest, AnUnreadableSdkLevelCountsAsMinusOneAndItsClassIsReleased) {
    bridge->SetMissingClass("android.os.Build$VERSION");
    EXPECT_EQ(AndroidVibrationManager::SdkLevel(), -1);
    UseSdk(0);
    bridge = std::make_shared<RecordingAndroidBridge>(); // SDK_INT not answered at all
    DeviceBridges::SetAndroid(bridge);
    AndroidVibrationManager::CreateOneShot(40);
    EXPECT_EQ(AndroidVibrationManager::SdkLevel(), -1);
    // The level cannot be read, and -1 is below 26, so the plain call is used.
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"vibrator.vibrate(J)V 40 ms"});
    const auto releases = bridge->EntriesOf("release");
    // The level is needed both by the one-shot and by the query after it, yet its class is
    // released once: a failed read is remembered and not tried again.
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].target, "android.os.Build$VERSION");
}

TEST_F(VibrationTest, NewDevicesUseEffectsAndTheDefaultAmplitude) {
    AndroidVibrationManager::CreateOneShot(60);
    // Without amplitudes the second argument is the repeat index; the call below passes amplitudes
    // before it and must reach the longer overload.
    AndroidVibrationManager::CreateWaveform({0, 30}, 0);
    AndroidVibrationManager::CreateWaveform({0, 30}, {0, 200}, 1);
    std::vector<std::string> effects;
    for (const auto& e : bridge->EntriesOf("static call"))
        effects.push_back(e.name + e.signature);
    EXPECT_EQ(effects, (std::vector<std::string>{"createOneShot(JI)Landroid/os/VibrationEffect;",
                                                 "createWaveform([JI)Landroid/os/VibrationEffect;",
                                                 "createWaveform([J[II)Landroid/os/VibrationEffect;"}));
    EXPECT_EQ(std::get<std::int32_t>(bridge->EntriesOf("static call")[0].args[1]), -1) << "DEFAULT_AMPLITUDE";
}

TEST_F(VibrationTest, QueriesAreAskedOnceAndCancelReachesTheVibrator) {
    bridge->SetResult("hasVibrator", true);
    // One answer is true and the other false, so a remembered "no" must also be told apart from a
    // question not asked yet.
    bridge->SetResult("hasAmplitudeControl", false);
    EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
    EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
    EXPECT_FALSE(AndroidVibrationManager::HasAmplituideControl());
    EXPECT_FALSE(AndroidVibrationManager::HasAmplituideControl());
    AndroidVibrationManager::Cancel();
    std::vector<std::string> names;
    for (const auto& e : bridge->EntriesOf("call"))
        names.push_back(e.name);
    // The full list in order: five uses of the vibrator need one service lookup, and the repeated
    // questions add nothing.
    EXPECT_EQ(names,
              (std::vector<std::string>{"getSystemService", "hasVibrator", "hasAmplitudeControl", "cancel"}));
    EXPECT_TRUE(AndroidVibrationManager::IsSupport());
}

TEST_F(VibrationTest, WithoutAnAndroidRuntimeNothingIsFakedAndTheAbsenceIsLoggedOnce) {
    DeviceBridges::SetAndroid(nullptr);
    // Silences the line for each vibration, so the list below holds only the notice of the missing
    // runtime, which is logged regardless.
    VibrationManager::LogEnabled = false;
    VibrationManager::Vibrate(VibrationType::SMALL, 1);
    VibrationManager::Vibrate(VibrationType::BIG, 2);
    EXPECT_FALSE(AndroidVibrationManager::HasVibrator());
    EXPECT_EQ(log.Messages(LogLevel::INFO),
              std::vector<std::string>{"No Android runtime on this device: vibrations are not played"});
    // The last type moves on even though nothing could be played.
    EXPECT_EQ(VibrationManager::lastVibrationType, VibrationType::BIG) << "the throttle behaves the same";
    EXPECT_FALSE(IosTapticManager::IsSupport());
    // Has no expectation of its own; it only has to return on a device without the feature.
    IosTapticManager::Impact(ImpactFeedback::Heavy);
}

TEST_F(VibrationTest, TheTimeSourceGivesTheGameTime) {
    float now = 10;
    // Holds now by reference, so assigning it moves the game time. The second request comes 0.05 s
    // after the first and is dropped; the third is 0.2 s after the first and plays.
    VibrationManager::SetTimeSource([&] { return now; });
    VibrationManager::Vibrate(VibrationType::SMALL);
    now = 10.05f;
    VibrationManager::Vibrate(VibrationType::SMALL);
    now = 10.2f;
    VibrationManager::Vibrate(VibrationType::SMALL);
    EXPECT_EQ(Vibrations().size(), 2u);
    EXPECT_EQ(VibrationManager::lastVibrationFrameTime, 10.2f);
}

TEST_F(VibrationTest, WithoutATimeSourceTheInjectedClockCounts) {
    ManualClock clock;
    Clock::SetCurrent(&clock);
    VibrationManager::Vibrate(VibrationType::SMALL);
    VibrationManager::Vibrate(VibrationType::SMALL);
    clock.AdvanceReal(0.2);
    VibrationManager::Vibrate(VibrationType::SMALL);
    // Cleared before the local clock goes out of scope, as the static pointer would otherwise
    // dangle.
    Clock::SetCurrent(nullptr);
    EXPECT_EQ(Vibrations().size(), 2u) << "the second came too soon, the third after 0.2 s of that clock";
    EXPECT_FLOAT_EQ(VibrationManager::lastVibrationFrameTime, 0.2f);
}

TEST_F(VibrationTest, APlatformVibratorTakesTheOneShotsInsteadOfTheAndroidRuntime) {
    std::vector<std::int64_t> played;
    // This hook receives only the length in milliseconds, so the strengths show up as 25 and 300
    // with no amplitude.
    DeviceBridges::SetVibrator([&played](std::int64_t ms) {
        played.push_back(ms);
        return true;
    });
    VibrationManager::Vibrate(VibrationType::SMALL, 1);
    VibrationManager::Vibrate(VibrationType::SMALL, 1.01f); // throttled as ever
    VibrationManager::Vibrate(VibrationType::BIG, 2);
    EXPECT_EQ(played, (std::vector<std::int64_t>{25, 300}));
    // The throttle still runs before the hook, but nothing may reach the Android vibrator while
    // the hook is set.
    EXPECT_TRUE(Vibrations().empty());
    // Without one, the Android runtime's vibrator plays again.
    DeviceBridges::SetVibrator(nullptr);
    VibrationManager::Vibrate(VibrationType::BIG, 5);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_FALSE(bridge->EntriesOf("call").empty());
}

} // namespace
} // namespace sb::Vibration
